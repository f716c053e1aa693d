/*
 * Turns a budget into a service order: it shows the budget, lets the user pick a professional
 * where services are grouped that way, and runs BudgetConversion. FormShow loads the budget whose
 * code the caller left in Cod_Orcamento. spLocOrcClick does the reading and is called again before
 * and after the conversion, so both the decision and the final display rest on fresh rows. The
 * queries share ibtPrincipal, which is committed before those rereads so that work from other
 * transactions can be seen.
 */
#include "ConvOrcamentoU.h"

#include "BudgetConversion.h"
#include "CadOSU.h"
#include "FieldGrid.h"
#include "GeralU.h"
#include "GlobaisU.h"
#include "ModuloU.h"
#include "UserAction.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace {

// The customer join is an inner one, so a budget without a valid customer is reported as not
// found; one without a vehicle still appears, with empty vehicle fields.
const QString kSelectOrcamento = "select O.*, C.NOME, V.PLACA, V.MODELO, V.FABRICANTE\n"
                                 "from TBL_ORCAMENTO O\n"
                                 "inner join TBL_CLIENTE C on C.CODIGO = O.CHCLIENTE\n"
                                 "left join TBL_VEICULO V on V.CODIGO = O.CHVEICULO\n"
                                 "where O.CODIGO = :cod";
const QString kSelectOS = "select O.CODIGO, O.VLPECA, O.VLSERVICO, C.NOME, V.PLACA, V.MODELO, V.FABRICANTE\n"
                          "from TBL_OS O\n"
                          "inner join TBL_CLIENTE C on C.CODIGO = O.CHCLIENTE\n"
                          "left join TBL_VEICULO V on V.CODIGO = O.CHVEICULO\n"
                          "where O.CODIGO = :cod";
// Employees are TBL_CLIENTE rows too; "order by 2" sorts them by NOME_FANTASIA.
const QString kSelectFuncionarios = "select CODIGO, NOME_FANTASIA from TBL_CLIENTE\n"
                                    "where TP_FUNCIONARIO='S'\n"
                                    "order by 2";

constexpr int kLarguraAgrupada = 611;

} // namespace

TFConvOrcamento::TFConvOrcamento()
    : qryOS(&Modulo->Conect, &ibtPrincipal), qryFuncionarios(&Modulo->Conect, &ibtPrincipal) {
    setObjectName("FConvOrcamento");
    setWindowTitle("Converte Orçamento em O.S.");
    Tag = 0;
    qryPrincipal.setSQL(kSelectOrcamento);
    qryOS.setSQL(kSelectOS);
    qryFuncionarios.setSQL(kSelectFuncionarios);

    auto* layout = new QVBoxLayout(Panel1);
    auto* gbOrcamento = new QGroupBox(" Dados do Orçamento ", Panel1);
    FieldGrid orcamento(gbOrcamento, &qryPrincipal);
    // Filled from Cod_Orcamento and not bound to the query, because its text is the parameter the
    // query is opened with.
    edCodOrcamento = orcamento.add("Código do Orçamento: ", new QLineEdit(gbOrcamento));
    edCodOrcamento->setObjectName("edCodOrcamento");
    edCodOrcamento->setReadOnly(true);
    orcamento.field("Data", "DATA");
    orcamento.field("Cliente", "NOME");
    orcamento.field("Placa", "PLACA");
    orcamento.field("Modelo", "MODELO");
    orcamento.field("Fabricante", "FABRICANTE");
    layout->addWidget(gbOrcamento);

    auto* gbOS = new QGroupBox(" Dados da O.S. Gerada ", Panel1);
    FieldGrid os(gbOS, &qryOS);
    os.field("Código", "CODIGO")->setObjectName("edCodOS");
    os.field("Cliente", "NOME")->setObjectName("edClienteOS");
    os.field("Placa", "PLACA")->setObjectName("edPlacaOS");
    os.field("Modelo", "MODELO")->setObjectName("edModeloOS");
    os.field("Fabricante", "FABRICANTE")->setObjectName("edFabricanteOS");
    os.field("V. Peças", "VLPECA")->setObjectName("edVlPecaOS");
    os.beside("V. Serv.", "VLSERVICO")->setObjectName("edVlServicoOS");
    layout->addWidget(gbOS);

    auto* mecanico = new QHBoxLayout;
    lbMecanico = new QLabel(Termo_Profissional + ":", Panel1);
    cbMecanico = new QComboBox(Panel1);
    cbMecanico->setObjectName("cbMecanico");
    lbNota = new QLabel(
        "Selecione um " + Termo_Profissional + "\nO.S do tipo agrupada por " + Termo_Profissional, Panel1);
    mecanico->addWidget(lbMecanico);
    mecanico->addWidget(cbMecanico, 1);
    mecanico->addWidget(lbNota);
    layout->addLayout(mecanico);
    // Hidden until FormShow finds grouping switched on. spOkClick relies on this state to decide
    // whether a chosen professional counts.
    for (QWidget* w : {static_cast<QWidget*>(lbMecanico), static_cast<QWidget*>(cbMecanico),
                       static_cast<QWidget*>(lbNota)})
        w->hide();
}

void TFConvOrcamento::FormShow() {
    TFRelModelo::FormShow();
    if (Cod_Orcamento > 0) {
        edCodOrcamento->setText(QString::number(Cod_Orcamento));
        spLocOrcClick();
    }
    // "S" is also the default, so an installation without the item gets the grouped form.
    if (Modulo->Le_Config("AGRUPA_SERV_MEC", "S") != "S") return;
    qryFuncionarios.Close();
    qryFuncionarios.Open();
    cbMecanico->clear();
    // The name is what the user sees; the code travels as item data and is read back in spOkClick.
    for (qryFuncionarios.First(); !qryFuncionarios.Eof(); qryFuncionarios.Next())
        cbMecanico->addItem(qryFuncionarios.FieldByName("NOME_FANTASIA").AsString(),
                            qryFuncionarios.FieldByName("CODIGO").AsInteger());
    // A combo box selects its first item when filled, so the selection is removed: otherwise an
    // order could go to the first professional without anyone choosing.
    cbMecanico->setCurrentIndex(-1);
    for (QWidget* w : {static_cast<QWidget*>(lbMecanico), static_cast<QWidget*>(cbMecanico),
                       static_cast<QWidget*>(lbNota)})
        w->show();
    // The window keeps its layout's size: the inputs take what the buttons leave of the width.
    Panel1->setMinimumWidth(kLarguraAgrupada - Panel2->sizeHint().width());
    layout()->activate();
}

void TFConvOrcamento::FormClose() {
    for (db::Query* q : {&qryOS, &qryFuncionarios})
        q->Close();
    TFRelModelo::FormClose();
}

bool TFConvOrcamento::spLocOrcClick() {
    qryOS.Close();
    qryPrincipal.Close();
    // Text that is not a number converts to 0, which then goes through the same not-found path as
    // an unknown code.
    qryPrincipal.ParamByName("cod").setValue(edCodOrcamento->text().toInt());
    qryPrincipal.Open();
    if (qryPrincipal.IsEmpty()) {
        Mensagem("Orçamento não localizado!", MessageKind::Informacao);
        return false;
    }
    // qryOS stays closed for a budget not yet converted, which leaves the order's fields empty.
    if (qryPrincipal.FieldByName("VIROU_OS").AsString() == "S") {
        qryOS.ParamByName("cod").setValue(qryPrincipal.FieldByName("CHOS").Value());
        qryOS.Open();
    }
    return true;
}

void TFConvOrcamento::spOkClick() {
    const int codigo = edCodOrcamento->text().toInt();
    if (codigo == 0) {
        Mensagem("Digite o código do orçamento a ser convertido!", MessageKind::Alerta);
        edCodOrcamento->setFocus();
        return;
    }
    // The budget is marked as converted, and the order is made where orders live.
    const UserAction acao(this,
                          {{0, db::WriteKind::Modify}, {TFCadOS::Spec().screen, db::WriteKind::Insert}});
    if (!acao) return;
    // Read again: another workstation may have converted or deleted it meanwhile.
    Modulo->Controla_Transacao(ibtPrincipal, TransactionAction::Commit);
    // A budget that has vanished is reported inside spLocOrcClick, so this just stops.
    if (!spLocOrcClick()) return;
    // Any answer other than Sim leaves without writing. On Sim a further order is created, and the
    // earlier one is not touched here.
    if (qryPrincipal.FieldByName("VIROU_OS").AsString() == "S" &&
        Confirma("Esse orçamento já originou a O.S. " + qryPrincipal.FieldByName("CHOS").AsString() + ".\r" +
                 "Deseja criar outra O.S?") != Answer::Sim)
        return;
    // Passes 0 when the box is hidden or nothing is selected, so the conversion runs without a
    // professional even in grouped mode.
    const int mecanico =
        !cbMecanico->isHidden() && cbMecanico->currentIndex() >= 0 ? cbMecanico->currentData().toInt() : 0;
    const int os = BudgetConversion(codigo).execute(mecanico, Cod_Usuario);
    // Ends the old view of ibtPrincipal, so the reload below can show the new order and the
    // budget's mark before the message appears.
    Modulo->Controla_Transacao(ibtPrincipal, TransactionAction::Commit);
    spLocOrcClick();
    Mensagem("A O.S. de número " + QString::number(os) + " foi criada.", MessageKind::Informacao);
    CloseForm();
}
