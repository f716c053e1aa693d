/*
 * Edits one user group: description and type are bound to the record, while its rights are check
 * boxes that no dataset binds. The boxes are built from Direitos_Grupo() and matched to the stored
 * rights by object name. They are loaded when the form shows, on insert and after a move, and
 * written after a post and before a move or closing, each time under the key of the record then
 * current. A save that makes no post writes them itself, and caixasGravadas_ tells the two cases
 * apart.
 */
#include "CadGrupoU.h"

#include "DbRadioGroup.h"
#include "DireitosGrupoU.h"
#include "FieldGrid.h"
#include "FormRegistry.h"
#include "GeralU.h"
#include "GlobaisU.h"
#include "ModuloU.h"
#include "UserAction.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
const QString kTelaPermissao = QStringLiteral("TFCadPermissao");
const QString kTelaMenus = QStringLiteral("TFCadHabilitamenus");
} // namespace

const EditorSpec& TFCadGrupo::Spec() {
    static const EditorSpec spec{
        "Grupos e Usuários", 81,       "Select DESCRICAO, CODIGO, TIPO from TBL_GRUPO\nWhere CODIGO = :cod",
        "TBL_GRUPO",         "CODIGO", "COD_GRUPO"};
    return spec;
}

TFCadGrupo::TFCadGrupo() {
    applySpec(Spec());

    FieldGrid grid(Panel2, &qryTabela);
    edDescricao = grid.field("Descrição", "DESCRICAO");
    edDescricao->setCharCase(ui::DbEdit::CharCase::Upper);
    edCodigo = grid.beside("Código", "CODIGO");
    edCodigo->link().setReadOnly(true);
    // Captions and stored letters pair up by position: "Vendedor", the second, goes with "U". A
    // new type needs an entry in both lists.
    rgTipo =
        grid.add(QString(), new ui::DbRadioGroup(" Tipo ", {"Administrador", "Vendedor", Termo_Profissional},
                                                 {"A", "U", "F"}, 3));
    rgTipo->setObjectName("TIPO");
    rgTipo->bind(&qryTabela, "TIPO");

    PageControl1 = grid.add(QString(), new QTabWidget);
    PageControl1->setObjectName("PageControl1");
    // Tab page i, lbTelas entry i and paginas entry i all belong to abas.at(i). The rights table
    // and FormShow() address pages by that index, so the three must be filled in the same order.
    const QStringList abas = Abas_Direitos_Grupo();
    QList<QVBoxLayout*> paginas;
    for (int i = 0; i < abas.size(); ++i) {
        auto* pagina = new QWidget;
        auto* layout = new QVBoxLayout(pagina);
        const bool menu = abas.at(i) == "Menu Principal";
        const bool telas = abas.at(i).contains("(N.tela:");
        auto* titulo = new QLabel(menu    ? "Visualização dos Menus"
                                  : telas ? "Tela: " + abas.at(i)
                                          : abas.at(i));
        titulo->setObjectName(QString("lbTela%1").arg(i));
        layout->addWidget(titulo);
        lbTelas.append(titulo);
        if (menu) {
            auto* nota =
                new QLabel("Com a primeira opção selecionada, os itens de menu das telas que o usuário "
                           "não pode acessar ficam desabilitados ao abrir o sistema. Sem ela "
                           "selecionada, esses itens ficam ocultos.");
            nota->setWordWrap(true);
            layout->addWidget(nota);
        }
        PageControl1->addTab(pagina, abas.at(i));
        paginas.append(layout);
    }
    // The object name is the key under which a right is read and written, so two boxes of one name
    // would overwrite each other's value. d.aba must be the index of a page built above.
    for (const DireitoGrupo& d : Direitos_Grupo()) {
        auto* cb = new QCheckBox(d.legenda);
        cb->setObjectName(d.caixa);
        cb->setProperty("Tag", d.tela);
        paginas.at(d.aba)->addWidget(cb);
        caixas.append(cb);
    }
    for (QVBoxLayout* l : paginas)
        l->addStretch(1);
    PageControl1->setTabVisible(Aba_Oculta_Direitos, false);
    // The hidden box stays in caixas, so its right is still loaded and written back with the
    // others.
    if (QCheckBox* oculta = caixa(Caixa_Oculta_Direitos)) {
        oculta->setVisible(false);
        oculta->setEnabled(false);
    }

    btn_gerapermissoestela = grid.add(QString(), new QPushButton("Permissões de Telas (Grupos de Usuários)"));
    btn_gerapermissoestela->setObjectName("btn_gerapermissoestela");
    btn_geramenus = grid.add(QString(), new QPushButton("Habilita Menus (Grupos de Usuários)"), true);
    btn_geramenus->setObjectName("btn_geramenus");
    btn_gerapermissoes = new QPushButton(Panel2);
    btn_gerapermissoes->setObjectName("btn_gerapermissoes");
    btn_gerapermissoes->hide();
    btn_carregapermissoes = new QPushButton(Panel2);
    btn_carregapermissoes->setObjectName("btn_carregapermissoes");
    btn_carregapermissoes->hide();

    connect(btn_gerapermissoes, &QPushButton::clicked, this,
            [this] { runGuarded([this] { btn_gerapermissoesClick(); }); });
    connect(btn_carregapermissoes, &QPushButton::clicked, this,
            [this] { runGuarded([this] { btn_carregapermissoesClick(); }); });
    connect(btn_gerapermissoestela, &QPushButton::clicked, this,
            [this] { runGuarded([this] { Abre_Form(kTelaPermissao, 2, this); }); });
    connect(btn_geramenus, &QPushButton::clicked, this,
            [this] { runGuarded([this] { Abre_Form(kTelaMenus, 2, this); }); });
}

QCheckBox* TFCadGrupo::caixa(const QString& nome) const {
    for (QCheckBox* cb : caixas)
        if (cb->objectName() == nome) return cb;
    return nullptr;
}

int TFCadGrupo::codigoGrupo() {
    return keyText().toInt();
}

void TFCadGrupo::FormShow() {
    TFCadModelo::FormShow();
    // The constructor copied this caption from a global, so it is taken again at each show to pick
    // up a later change. The stored letter stays "F".
    rgTipo->setItemText(2, Termo_Profissional);
    btn_carregapermissoesClick();
    const QString aba269 = Abas_Direitos_Grupo().at(Aba_Tela_269);
    PageControl1->setTabText(Aba_Tela_269, aba269);
    lbTelas.at(Aba_Tela_269)->setText("Tela: " + aba269);
    // The rights windows come with their own subsystem's issue; until registered they stay off.
    btn_gerapermissoestela->setEnabled(FormRegistry::has(kTelaPermissao));
    btn_geramenus->setEnabled(FormRegistry::has(kTelaMenus));
}

// Sets each box from the stored rights of the current group. A right with no entry counts as
// granted: a group without a key leaves the map empty and shows every box ticked, and only a
// stored false clears one.
void TFCadGrupo::btn_carregapermissoesClick() {
    const int grupo = codigoGrupo();
    QHash<QString, bool> direitos;
    if (grupo != 0) direitos = Le_Direitos_Grupo(Modulo->Conect, grupo);
    for (QCheckBox* cb : caixas)
        cb->setChecked(direitos.value(cb->objectName(), true));
}

// Writes every box, ticked or not, under the current key. Without a key or permission it returns
// with no error, so callers carry on as if it had saved.
void TFCadGrupo::btn_gerapermissoesClick() {
    const int grupo = codigoGrupo();
    // the group's button rights are the group's: its editor's rights
    if (grupo == 0) return;
    const Direito direito = Direito_Registro();
    const UserAction acao(this, {direito});
    if (!acao || !Alteracao_Permitida()) return;
    QHash<QString, bool> direitos;
    for (QCheckBox* cb : caixas)
        direitos.insert(cb->objectName(), cb->isChecked());
    Grava_Direitos_Grupo(Modulo->Conect, grupo, direitos, direito.tipo);
}

void TFCadGrupo::qryTabelaAfterInsert() {
    TFCadModelo::qryTabelaAfterInsert();
    btn_carregapermissoesClick();
}

void TFCadGrupo::qryTabelaAfterPost() {
    TFCadModelo::qryTabelaAfterPost();
    // Every post, a new group's first included, keeps the boxes under the group's key.
    btn_gerapermissoesClick();
    caixasGravadas_ = true;
}

void TFCadGrupo::acExcluirExecute() {
    // The test comes before the inherited delete and relies on db::Abort() not returning.
    if (!Tipo_Grupo_Permite(RegraTipoGrupo::SoAdministrador)) db::Abort();
    TFCadModelo::acExcluirExecute();
}

void TFCadGrupo::acSalvarExecute() {
    // A refused post ends here: no right is written. Without a post the boxes are kept here.
    caixasGravadas_ = false;
    TFCadModelo::acSalvarExecute();
    // If only a box changed and nothing was posted, the flag is still false and the boxes are
    // written now. After a post it is true, which avoids a second write.
    if (!isEditing() && !caixasGravadas_) btn_gerapermissoesClick();
}

// Save and load both take the key from the current record, so the order matters: going from group
// 3 to 4, the ticks are written to 3, the record moves, then those of 4 are read. Saving after the
// move would give group 4 the ticks of 3. An exception in the save prevents the move.
void TFCadGrupo::navega(const std::function<void()>& move) {
    btn_gerapermissoesClick();
    move();
    btn_carregapermissoesClick();
}

void TFCadGrupo::acPrimeiroExecute() {
    navega([this] { TFCadModelo::acPrimeiroExecute(); });
}
void TFCadGrupo::acAnteriorExecute() {
    navega([this] { TFCadModelo::acAnteriorExecute(); });
}
void TFCadGrupo::acProximoExecute() {
    navega([this] { TFCadModelo::acProximoExecute(); });
}
void TFCadGrupo::acUltimoExecute() {
    navega([this] { TFCadModelo::acUltimoExecute(); });
}

bool TFCadGrupo::FormCloseQuery() {
    // The boxes are kept before the closing question, even when it then drops the record's own changes.
    if (!runGuarded([this] { btn_gerapermissoesClick(); })) return false;
    return TFCadModelo::FormCloseQuery();
}
