/*
 * Lays out the head of the note as one grid and binds its inputs to the `nota` query. Captions sit
 * on even rows with their inputs on the row below, up to row 8, where the state label, the button
 * and the cancel reason share one line. Everything happens in the constructor: NfeCampos creates,
 * names and binds the inputs, and the widgets other code has to fill or react to are kept in the
 * public pointers. The name boxes beside the keys are not bound, so nothing here fills them.
 */
#include "NfeCabecalho.h"

#include "DbDateEdit.h"
#include "DbEdit.h"
#include "DbLookupCombo.h"
#include "DbRadioGroup.h"
#include "NfeCampos.h"
#include "Query.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

NfeCabecalho::NfeCabecalho(QWidget* parent, db::Query& nota, db::Query& naturezas) : QGroupBox(parent) {
    setObjectName("pnCabecalho");
    // Holds only a reference to `nota`, so it may die with the constructor: the inputs are bound
    // to the query itself.
    const NfeCampos campos(nota);
    auto leitura = &NfeCampos::leitura;
    auto rotulo = &NfeCampos::rotulo;

    auto* g = new QGridLayout(this);
    g->setContentsMargins(4, 4, 4, 4);
    g->setVerticalSpacing(2);
    const struct {
        const char* campo;
        const char* texto;
        bool data;
    } ident[] = {{"CODIGO", "Código", false},
                 {"NNF_B08", "Nº NF-e", false},
                 {"DEMI_B09", "Dt. Emissão", true},
                 {"DSAIENT_B10", "Dt. Saída/Entrada", true},
                 {"HSAIENT_B10A", "Hr. Saída/Entrada", false}};
    // The index is also the column, so the order of `ident` is the order on screen.
    for (int i = 0; i < 5; ++i) {
        rotulo(g, this, QString::fromUtf8(ident[i].texto), 0, i);
        ui::DbEdit* e = ident[i].data ? new ui::DbDateEdit(this) : new ui::DbEdit(this);
        g->addWidget(leitura(campos.edit(this, ident[i].campo, e)), 1, i);
    }
    auto* tipo = new ui::DbRadioGroup(" Tipo ", {"0- Entrada", "1- Saída"}, {"0", "1"}, 2, this);
    tipo->setObjectName("TPNF_B11");
    tipo->bind(&nota, "TPNF_B11");
    // leitura() takes only a DbEdit, so the radio groups are locked by hand, on the data link and
    // on the widget.
    tipo->link().setReadOnly(true);
    tipo->setEnabled(false);
    g->addWidget(tipo, 0, 5, 2, 2);
    auto* cancelada =
        new ui::DbRadioGroup(" Cancelada ", {"Sim", QString::fromUtf8("Não")}, {"S", "N"}, 2, this);
    cancelada->setObjectName("CANCELADA");
    cancelada->bind(&nota, "CANCELADA");
    cancelada->link().setReadOnly(true);
    cancelada->setEnabled(false);
    g->addWidget(cancelada, 0, 7, 2, 1);

    rotulo(g, this, QString::fromUtf8("CFOP - Natureza Operação"), 2, 0);
    cbNatureza = new ui::DbLookupCombo(this);
    cbNatureza->setObjectName("CHNATOP_B04");
    cbNatureza->bind(&nota, "CHNATOP_B04");
    // The note stores the CODIGO picked while the user sees NUM_DESC.
    cbNatureza->setListSource(&naturezas, "CODIGO", "NUM_DESC");
    g->addWidget(cbNatureza, 3, 0, 1, 4);
    rotulo(g, this, QString::fromUtf8("Município Fato Gerador"), 2, 4);
    g->addWidget(leitura(campos.edit(this, "CODMUNICIPIO_FG_B12")), 3, 4);
    edNomeMunicipioFG = NfeCampos::nome(this, "edNomeMunicipioFG");
    g->addWidget(edNomeMunicipioFG, 3, 5, 1, 3);

    rotulo(g, this, "Cliente / Fornecedor", 4, 0);
    g->addWidget(leitura(campos.edit(this, "CHCLIENTE")), 5, 0);
    edNomeCliente = NfeCampos::nome(this, "edNomeCliente");
    g->addWidget(edNomeCliente, 5, 1, 1, 3);
    rotulo(g, this, QString::fromUtf8("Usuário"), 4, 4);
    g->addWidget(leitura(campos.edit(this, "CHUSUARIO")), 5, 4);
    edNomeUsuario = NfeCampos::nome(this, "edNomeUsuario");
    g->addWidget(edNomeUsuario, 5, 5, 1, 3);

    rotulo(g, this, QString::fromUtf8("Histórico"), 6, 0);
    // Not passed through leitura(), unlike the other text inputs of this head, so the history can
    // be typed.
    edHistorico = campos.edit(this, "HISTORICO");
    g->addWidget(edHistorico, 7, 0, 1, 4);
    rotulo(g, this, "Chave de Acesso:", 6, 4);
    g->addWidget(leitura(campos.edit(this, "IDNOTA")), 7, 4, 1, 4);

    pnStatus = new QLabel(QString::fromUtf8("NF-e Não Gerada"), this);
    pnStatus->setObjectName("pnStatus");
    pnStatus->setAlignment(Qt::AlignCenter);
    // A label paints no background of its own by default; with this on, a palette colour set on it
    // shows.
    pnStatus->setAutoFillBackground(true);
    g->addWidget(pnStatus, 8, 0, 1, 3);
    sbDesvincular = new QPushButton("Desvincular", this);
    sbDesvincular->setObjectName("sbDesvincular");
    sbDesvincular->hide();
    g->addWidget(sbDesvincular, 8, 3);
    rotulo(g, this, "Motivo Cancel.", 8, 4);
    g->addWidget(leitura(campos.edit(this, "MOT_CANCELADA")), 8, 5, 1, 3);
}
