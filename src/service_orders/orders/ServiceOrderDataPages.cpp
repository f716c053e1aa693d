/*
 * Builds the upper tabs of the service order editor and the buttons that open its line windows,
 * storing the widgets in the editor's own members. The constructor lays everything out,
 * setUpReminders later fills the tab left empty for it, and shown enables the buttons. The part,
 * service and kit buttons save the order before opening their window and read it again afterwards,
 * because those windows change rows the order's totals depend on. The check list follows its own
 * order of saving, and the kit is refused when the order already has lines.
 */
#include "ServiceOrderDataPages.h"

#include "CadOSU.h"
#include "DbDateEdit.h"
#include "DbEdit.h"
#include "DbMemo.h"
#include "DbRadioGroup.h"
#include "DocumentReminders.h"
#include "FieldGrid.h"
#include "FormRegistry.h"
#include "GeralU.h"
#include "GlobaisU.h"
#include "LookupFieldU.h"
#include "ModuloU.h"
#include "OrderKitTarget.h"
#include "UserAction.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QString kKitComPecas = "Para selecionar um Kit não pode ter registros inseridos em \"Produtos\"!";
const QString kKitComServicos = "Para selecionar um Kit não pode ter registros inseridos em \"Serviços\"!";

} // namespace

// The object is a child of the editor, so Qt deletes it with the editor and the reference os_
// stays valid while its slots can run. The widgets belong to `p`, not to this object.
ServiceOrderDataPages::ServiceOrderDataPages(TFCadOS& editor, QWidget* p) : QObject(&editor), os_(editor) {
    db::Query* tabela = &os_.qryTabela;
    os_.PageControl1 = new QTabWidget(p);
    os_.PageControl1->setObjectName("PageControl1");
    p->layout()->addWidget(os_.PageControl1);

    auto* dados = new QWidget;
    os_.PageControl1->addTab(dados, "Dados O.S");
    FieldGrid g(dados, tabela);
    os_.edMecanico = g.add(Termo_Profissional, new TLookupField(dados));
    // The grid makes the caption label itself, so the label is found again by its text. This has
    // to run while the employee's is the label bearing that text on the page.
    for (QLabel* l : dados->findChildren<QLabel*>())
        if (l->text() == Termo_Profissional) os_.lbMecanico = l;
    // The answers shown are "Sim" and "Não" but the column holds "S" or "N"; the service and kit
    // buttons compare it with "S".
    os_.rgAgrupa = g.add(
        "", new ui::DbRadioGroup("Agrupa " + Termo_Profissional + "?", {"Sim", "Não"}, {"S", "N"}, 2), true);
    os_.rgAgrupa->setObjectName("AGRUPA_SERV_MEC");
    os_.rgAgrupa->bind(tabela, "AGRUPA_SERV_MEC");
    g.field<ui::DbDateEdit>("Dt. Entrada", "DATAIN");
    g.beside("H. Ent.", "HORAIN");
    g.beside<ui::DbDateEdit>("Dt. Prevista", "DATA_PREV");
    g.beside("H. Prev.", "HORA_PREV");
    g.field<ui::DbDateEdit>("Dt. Término", "DT_TERMINO");
    g.beside("H. Termin.", "HR_TERMINO");
    g.beside<ui::DbDateEdit>("Dt. Saída", "DATAOUT");
    g.beside("H. Saída", "HORAOUT");
    g.field("Obs. (Descrição)", "OBS");

    auto* obs = new QWidget;
    os_.PageControl1->addTab(obs, "Observação");
    FieldGrid go(obs, tabela);
    go.field<ui::DbMemo>("", "OBS_LONGA");
    auto* defeito = new QWidget;
    os_.PageControl1->addTab(defeito, "Defeito / Solução");
    FieldGrid gd(defeito, tabela);
    gd.field<ui::DbMemo>("Defeito Encontrado", "DEFEITO_ENCONTRADO");
    gd.field<ui::DbMemo>("Solução do Defeito", "SOLUCAO_DEFEITO");
    os_.TabAgenda = new QWidget;
    os_.PageControl1->addTab(os_.TabAgenda, "Agendamento (Lembretes) - Revisões");

    auto* buttons = new QHBoxLayout;
    os_.sbPecas = TFCadOS::laterButton("Peças", "sbPecas");
    os_.sbServicos = TFCadOS::laterButton("Serviços", "sbServicos");
    os_.sbKit = TFCadOS::laterButton("Insere Kit", "sbKit");
    os_.sbCheckList = TFCadOS::laterButton("Check-List", "sbCheckList");
    for (QPushButton* b : {os_.sbPecas, os_.sbServicos, os_.sbKit, os_.sbCheckList})
        buttons->addWidget(b);
    buttons->addStretch();
    // The cast is unchecked: `p` must already have a QVBoxLayout, or the behaviour is undefined.
    static_cast<QVBoxLayout*>(p->layout())->addLayout(buttons);

    // Part lines: the order saved first, its totals read again after.
    os_.sbPecas->setToolTip("Peças substituídas");
    connect(os_.sbPecas, &QPushButton::clicked, this, [this] {
        TFCadOS::runGuarded([this] {
            // The lines refer to the order by its code, so a new order must be stored before the
            // window receives that code. A save that fails or is refused ends the click here.
            if (!os_.Salva_Documento()) return;
            TForm* f = FormRegistry::create("TFCadPecaOS", &os_, [this](TForm* w) {
                w->setProperty("Cod_OS", os_.keyField().AsInteger());
                w->setProperty("Cod_Cliente", os_.qryTabela.FieldByName("CHCLIENTE").AsInteger());
                w->setProperty("Tipo_Preco", os_.Tipo_Preco);
                w->setProperty("Perc_Desc_Produto", QVariant::fromValue(os_.Perc_Desc_Produto));
            });
            if (f) Abre_Form(f, 2);
            // Runs even when no window could be created, which leaves the editor showing the order
            // as just saved.
            os_.Rele_Documento();
        });
    });

    // Service lines: the order saved first; the grouping employee credited on new lines.
    os_.sbServicos->setToolTip("Serviços realizados");
    connect(os_.sbServicos, &QPushButton::clicked, this, [this] {
        TFCadOS::runGuarded([this] {
            if (!os_.Salva_Documento()) return;
            // Read after the save, so the window follows the stored choice. With "S" and employee
            // 7 new lines get 7; with "N" they get 0, meaning no employee is preset.
            const bool agrupa = os_.qryTabela.FieldByName("AGRUPA_SERV_MEC").AsString() == "S";
            TForm* f = FormRegistry::create("TFCadServicoOS", &os_, [this, agrupa](TForm* w) {
                w->setProperty("Cod_OS", os_.keyField().AsInteger());
                w->setProperty("Cod_Mecanico",
                               agrupa ? os_.qryTabela.FieldByName("CHMECANICO").AsInteger() : 0);
                w->setProperty("Perc_Desc_Servico", QVariant::fromValue(os_.Perc_Desc_Servico));
            });
            if (f) Abre_Form(f, 2);
            os_.Rele_Documento();
        });
    });

    os_.sbKit->setToolTip("Insere Kit de produtos e serviços");
    connect(os_.sbKit, &QPushButton::clicked, this, [this] { TFCadOS::runGuarded([this] { insereKit(); }); });
    connect(os_.sbCheckList, &QPushButton::clicked, this,
            [this] { TFCadOS::runGuarded([this] { abreCheckList(); }); });
}

// Needs TabAgenda, which the constructor creates, and must run after the lookups are in place.
void ServiceOrderDataPages::setUpReminders() {
    DocumentRemindersConfig agenda;
    agenda.origem = 2;
    agenda.colVeiculo = "CHVEICULO";
    os_.Lembretes = new DocumentReminders(&os_, agenda, os_.TabAgenda);
}

// A window that is not registered leaves its button disabled, so a click cannot ask the registry
// for an unknown name.
void ServiceOrderDataPages::shown() {
    os_.sbPecas->setEnabled(FormRegistry::has("TFCadPecaOS"));
    os_.sbKit->setEnabled(FormRegistry::has("TFCadItensKit_venda"));
    os_.sbCheckList->setEnabled(FormRegistry::has("TFRelChecagem"));
    os_.sbServicos->setEnabled(FormRegistry::has("TFCadServicoOS"));
}

// Checks rights, saves the order, refuses if it has part or service lines, then lets the kit
// dialog write through an OrderKitTarget. Each early return comes before the target exists, so no
// kit line has been written by then.
void ServiceOrderDataPages::insereKit() {
    db::Query& tabela = os_.qryTabela;
    if (!tabela.Active() || tabela.IsEmpty()) return;
    // Kept as a local until the method returns, so the action spans the whole kit dialog and not
    // just the check below.
    const UserAction acao(&os_, {os_.Direito_Registro()});
    // The tests run from left to right: without the right, or when changes are not allowed, the
    // order is not even saved.
    if (!acao || !os_.Alteracao_Permitida() || !os_.Salva_Documento()) return;
    const QVariant codigo = TFCadOS::Chave_Valida(os_.Valor("CODIGO"));
    if (!codigo.isValid()) return;
    const std::pair<const char*, QString> linhas[] = {
        {"select count(*) from TBL_PECA where CHOS = :COD", kKitComPecas},
        {"select count(*) from TBL_SERVICO where CHOS = :COD", kKitComServicos}};
    // Parts are counted before services and the first kind found stops the kit: with no parts and
    // 2 services the message about services is shown.
    for (const auto& [sql, mensagem] : linhas) {
        db::Query q(&Modulo->Conect, &os_.Transacao());
        q.setSQL(sql);
        q.ParamByName("COD").setValue(codigo);
        q.Open();
        if (q.Fields(0).AsInteger() > 0) {
            Mensagem(mensagem, MessageKind::Informacao);
            return;
        }
    }
    const qint64 mecanico =
        os_.Valor("AGRUPA_SERV_MEC").toString() == "S" ? tabela.FieldByName("CHMECANICO").AsLargeInt() : 0;
    // The dialog receives only a pointer to this local object, so the object must outlive the
    // dialog's use of it. If the dialog ends without finish, the destructor rolls the kit's lines
    // back.
    OrderKitTarget destino(&os_, codigo.toLongLong(), mecanico);
    TForm* kit = FormRegistry::create("TFCadItensKit_venda", &os_, [&destino](TForm* w) {
        w->setProperty("Tipo_Documento", QString("OS"));
        w->setProperty("Destino_Kit", QVariant::fromValue<KitTarget*>(&destino));
    });
    if (kit) Abre_Form(kit, 2);
    os_.Rele_Documento();
}

// Opens the check list of a stored order. A new order is saved first to obtain its code, while an
// existing order being edited is saved only after the window closes.
void ServiceOrderDataPages::abreCheckList() {
    if (!os_.qryTabela.Active()) return;
    if (os_.novaOrdem()) {
        os_.acSalvarExecute();
        // Still new or still editing after the save means that it did not go through, so there is
        // no stored order to open the check list for.
        if (os_.novaOrdem() || os_.isEditing()) return;
    }
    const int codigo = os_.keyField().AsInteger();
    TForm* f =
        FormRegistry::create("TFRelChecagem", &os_, [codigo](TForm* w) { w->setProperty("Cod_OS", codigo); });
    if (f) Abre_Form(f, 2);
    if (os_.isEditing()) os_.acSalvarExecute();
    // Skipped when the save above left the editor editing, because reading the order again would
    // drop what the user typed.
    if (!os_.isEditing()) os_.Rele_Documento();
}
