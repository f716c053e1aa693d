/*
 * Lets the user choose groups, kinds and direction, and previews the matching accounts. Showing
 * the window loads the group list; "OK" checks the choice, has Monta_SQL write the statement into
 * qryPrincipal, opens it and lends it to TFImpContas. Both queries work on the dialog's
 * transaction. The direction buttons only change Ordem_Direcao, which is read when the statement
 * is next built.
 */
#include "RelContasU.h"

#include "GeralU.h"
#include "ImpContasU.h"
#include "ModuloU.h"
#include "RadioChoice.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kSelectGruposRel = "select DISTINCT(C.DESCRICAO), C.COD_GRUPO_RD, C.TIPO\n"
                                 "from TBL_GRUPO_RD C\n"
                                 "order by C.DESCRICAO";
const QString kSelectContas = "Select C.CH_COD_GRUPO_RD, C.COD_CONTA,C.DESCRICAO,\n"
                              "G.COD_GRUPO_RD, G.DESCRICAO AS GRUPO, G.TIPO\n"
                              "FROM TBL_CONTAS C, TBL_GRUPO_RD G\n"
                              "where C.CH_COD_GRUPO_RD=G.COD_GRUPO_RD";
// Indexed by the position in rgTipos, so the two lists must keep the same order: 1 is "Receitas"
// and gives "C", 2 is "Despesas" and gives "D". Position 0 means every kind and is not looked up.
const QStringList kTipos = {QString(), "C", "D", "I"};

// Restores the cursor however the query ends.
struct Ampulheta {
    // Qt stacks override cursors, so each one set needs exactly one restore; the destructor
    // supplies it even when Open throws.
    Ampulheta() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Ampulheta() { QApplication::restoreOverrideCursor(); }
};

} // namespace

TFRelContas::TFRelContas() : qryGrupos(&Modulo->Conect, &ibtPrincipal) {
    setObjectName("FRelContas");
    setWindowTitle("Relatório de Contas");
    Tag = kScreen;
    qryGrupos.setSQL(kSelectGruposRel);

    auto* grid = new QGridLayout(Panel1);
    rgGrupos = new RadioChoice("Grupos ", {"Todos", "Selecionar"}, Panel1);
    rgGrupos->setObjectName("rgGrupos");
    rgGrupos->setIndex(0);
    cbGrupo = new QComboBox(Panel1);
    cbGrupo->setObjectName("cbGrupo");
    cbGrupo->setMinimumWidth(240);
    cbGrupo->setEnabled(false);
    grid->addWidget(rgGrupos, 0, 0);
    grid->addWidget(cbGrupo, 0, 1);
    connect(rgGrupos, &RadioChoice::clicked, this, [this](int i) {
        cbGrupo->setEnabled(i == 1);
        if (i == 1) cbGrupo->setFocus();
    });

    rgTipos = new RadioChoice("Tipos ", {"Todos", "Receitas", "Despesas", "Investimento"}, Panel1);
    rgTipos->setObjectName("rgTipos");
    rgTipos->setIndex(0);
    grid->addWidget(rgTipos, 1, 0, 1, 2);

    rgOrdem = new RadioChoice("Ordenado por:", {"GRUPO"}, Panel1);
    rgOrdem->setObjectName("rgOrdem");
    rgOrdem->setIndex(0);
    btnAsc = new QPushButton("Ascendente", Panel1);
    btnAsc->setObjectName("btnAsc");
    btnDesc = new QPushButton("Descendente", Panel1);
    btnDesc->setObjectName("btnDesc");
    auto* botoes = new QWidget(Panel1);
    auto* bl = new QVBoxLayout(botoes);
    bl->setContentsMargins(0, 0, 0, 0);
    bl->addWidget(btnAsc);
    bl->addWidget(btnDesc);
    bl->addStretch(1);
    grid->addWidget(rgOrdem, 2, 0);
    grid->addWidget(botoes, 2, 1);
    connect(btnAsc, &QPushButton::clicked, this, [this] { Ordem_Direcao.clear(); });
    connect(btnDesc, &QPushButton::clicked, this, [this] { Ordem_Direcao = "Desc"; });
}

// The list is read again on each show, so it is cleared first to avoid doubled entries. Each item
// carries the group's code as its data, which later becomes the parameter.
void TFRelContas::FormShow() {
    TFRelModelo::FormShow();
    runGuarded([this] {
        cbGrupo->clear();
        qryGrupos.Close();
        qryGrupos.Open();
        for (qryGrupos.First(); !qryGrupos.Eof(); qryGrupos.Next())
            cbGrupo->addItem(qryGrupos.FieldByName("DESCRICAO").AsString(),
                             qryGrupos.FieldByName("COD_GRUPO_RD").Value());
        // Leaves nothing selected, since a combo box picks its first item by itself; spOkClick
        // relies on -1 to notice that no group was chosen.
        cbGrupo->setCurrentIndex(-1);
    });
}

void TFRelContas::FormClose() {
    qryGrupos.Close();
    TFRelModelo::FormClose();
}

// With a group chosen, "Despesas" and "Desc", the statement gains "and C.CH_COD_GRUPO_RD =
// :grupo", "and G.TIPO = 'D'" and "ORDER BY G.DESCRICAO Desc". The kind comes from the fixed table
// and is joined in as text, while the group is bound. The parameter exists only when a group is
// chosen, so it is set under the same condition, after the statement.
void TFRelContas::Monta_SQL() {
    QString sql = kSelectContas;
    const bool umGrupo = rgGrupos->index() == 1;
    if (umGrupo) sql += "\nand C.CH_COD_GRUPO_RD = :grupo";
    const int tipo = rgTipos->index();
    if (tipo > 0) sql += "\nand G.TIPO = '" + kTipos.at(tipo) + "'";
    sql += "\nORDER BY G.DESCRICAO " + Ordem_Direcao;
    qryPrincipal.Close();
    qryPrincipal.setSQL(sql);
    if (umGrupo) qryPrincipal.ParamByName("grupo").setValue(cbGrupo->currentData());
}

void TFRelContas::spOkClick() {
    // Runs ahead of the checks, so pending work is committed even when the missing group stops the
    // preview.
    if (ibtPrincipal.InTransaction()) ibtPrincipal.CommitRetaining();
    if (rgGrupos->index() == 1 && cbGrupo->currentIndex() < 0) {
        Mensagem("Informar o nome do Grupo !", MessageKind::Alerta);
        cbGrupo->setFocus();
        return;
    }
    // spOkClick has already made sure that a group is selected when one is required.
    Monta_SQL();
    {
        // The inner block ends the wait cursor before a message or the preview appears.
        Ampulheta ampulheta;
        qryPrincipal.Open();
    }
    if (qryPrincipal.IsEmpty()) {
        qryPrincipal.Close();
        Mensagem("Nenhum registro localizado !", MessageKind::Informacao);
        return;
    }
    const QString grupo = rgGrupos->index() == 1 ? cbGrupo->currentText() : QString();
    // The preview reads qryPrincipal row by row, so the query is closed only after Abre_Form
    // returns.
    Abre_Form(createForm<TFImpContas>(this, &qryPrincipal, grupo), 3);
    qryPrincipal.Close();
}
