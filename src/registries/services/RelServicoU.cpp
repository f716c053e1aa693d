/*
 * Collects the filters and the order of the service report and runs it. The radio choices enable
 * their inputs through updateInputs, and FormShow fills the combos, keeping each row's code as
 * item data. On OK, Monta_SQL checks the typed amount, puts the statement together and binds a
 * value for each filter it added. Only then is qryPrincipal opened, lent to TFImpServico and
 * closed again.
 */
#include "RelServicoU.h"

#include "AmountText.h"
#include "GeralU.h"
#include "ImpServicoU.h"
#include "ModuloU.h"
#include "RadioChoice.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The statement ends in a WHERE condition so that each filter can be appended with AND. LIKE '%'
// matches any name except null, so a service whose name is null is not listed.
const QString kSelectRelServico = "Select S.*,C.NOME AS FUNC,G.DESCRICAO as GRUPO,SG.DESCRICAO as SUBGRUPO\n"
                                  "From tbl_SERVICOP S\n"
                                  "LEFT JOIN TBL_GRUPO_SERV G ON (S.CHGRUPO_SERV = G.CODIGO)\n"
                                  "LEFT JOIN TBL_SUBGRUPO_SERV SG ON (S.CHSUBGRUPO_SERV = SG.CODIGO)\n"
                                  "LEFT JOIN TBL_CLIENTE C ON (S.CHMECANICO = C.CODIGO)\n"
                                  "WHERE S.NOME LIKE '%' ";

// This list and the next are matched by position: choice 2, "VALOR DO SERVIÇO", sorts by S.PRECO.
// A new order needs an entry at the same place in both.
const QStringList kOrdens = {"CÓDIGO DO SERVIÇO", "NOME SERVIÇO", "VALOR DO SERVIÇO", "FUNCIONÁRIO", "GRUPO"};
const QStringList kColunasOrdem = {"S.CODIGO", "S.NOME", "S.PRECO", "C.NOME", "G.DESCRICAO"};
const QStringList kSinais = {">", "=", "<"};

// Closing and reopening reads the table afresh at each call. The first item added becomes the
// current one, while an empty table leaves the combo without a choice.
void fill(QComboBox* combo, db::Query& q, const QString& text) {
    combo->clear();
    q.Close();
    q.Open();
    for (q.First(); !q.Eof(); q.Next())
        combo->addItem(q.FieldByName(text).AsString(), q.FieldByName("CODIGO").Value());
}

} // namespace

TFRelServico::TFRelServico()
    : qryGrupo(&Modulo->Conect, &ibtPrincipal), qrySubGrupo(&Modulo->Conect, &ibtPrincipal),
      qryFuncionario(&Modulo->Conect, &ibtPrincipal) {
    setObjectName("FRelServico");
    setWindowTitle("Listagem de Serviços");
    Tag = kScreen;
    qryGrupo.setSQL("select * from TBL_GRUPO_SERV\norder by DESCRICAO");
    qrySubGrupo.setSQL("select * from TBL_SUBGRUPO_SERV\norder by DESCRICAO");
    // By key, so two employees of one name stay apart.
    qryFuncionario.setSQL("select CODIGO, nome \nFROM TBL_CLIENTE\nWHERE CH_COD_CATEG=3\norder by NOME");

    auto* grid = new QGridLayout(Panel1);
    int row = 0;
    // Both widgets go on one grid row; the increment sits in the second call, so the next pair
    // starts a row further down.
    auto place = [&](RadioChoice* rg, QWidget* input) {
        grid->addWidget(rg, row, 0);
        grid->addWidget(input, row++, 1);
    };
    rgGrupo = choice("Grupo", cbGrupo, "cbGrupo");
    place(rgGrupo, cbGrupo);
    rgSubGrupo = choice("Sub-Grupo", cbSubGrupo, "cbSubGrupo");
    place(rgSubGrupo, cbSubGrupo);
    rgFuncionario = choice("Funcionário", cbFuncionario, "cbFuncionario");
    place(rgFuncionario, cbFuncionario);
    rgValor = new RadioChoice("Valor", {"Todos", ">", "=", "<"}, Panel1);
    rgValor->setObjectName("rgValor");
    rgValor->setIndex(0);
    edValor = new QLineEdit(Panel1);
    edValor->setObjectName("edValor");
    ui::guardAmountInput(edValor, db::AmountFormat{}, "Valor");
    place(rgValor, edValor);
    connect(rgValor, &RadioChoice::clicked, this, [this](int i) {
        // The input has to be enabled before it can take the focus.
        updateInputs();
        if (i > 0) edValor->setFocus();
    });
    // No order is preset here; with a negative index Monta_SQL sorts by S.Codigo.
    rgOrdem = new RadioChoice("Ordem", kOrdens, Panel1);
    rgOrdem->setObjectName("rgOrdem");
    btnDesc = new QPushButton("Ordenar em DESCENDENTE", Panel1);
    btnDesc->setObjectName("btnDesc");
    btnAsc = new QPushButton("Ordenar em ASCENDENTE", Panel1);
    btnAsc->setObjectName("btnAsc");
    auto* botoes = new QWidget(Panel1);
    auto* bl = new QVBoxLayout(botoes);
    bl->addWidget(btnDesc);
    bl->addWidget(btnAsc);
    bl->addStretch(1);
    place(rgOrdem, botoes);
    // The two buttons only store the direction, which takes effect when the statement is next
    // built.
    connect(btnDesc, &QPushButton::clicked, this, [this] { Ordem_Direcao = "Desc"; });
    connect(btnAsc, &QPushButton::clicked, this, [this] { Ordem_Direcao.clear(); });
    // Comes last because it reads all the filter choices and their inputs, whose pointers have no
    // value until they are created above.
    updateInputs();
}

// Creates the combo into the caller's member through the reference. The choice's object name comes
// from the combo's: "cbGrupo" loses two letters and gives "rgGrupo".
RadioChoice* TFRelServico::choice(const QString& title, QComboBox*& combo, const QString& name) {
    auto* rg = new RadioChoice(title, {"Todos", "Selecionar"}, Panel1);
    rg->setObjectName("rg" + name.mid(2));
    rg->setIndex(0);
    combo = new QComboBox(Panel1);
    combo->setObjectName(name);
    combo->setMinimumWidth(220);
    QComboBox* c = combo;
    connect(rg, &RadioChoice::clicked, this, [this, c](int i) {
        updateInputs();
        if (i == 1) c->setFocus();
    });
    return rg;
}

void TFRelServico::updateInputs() {
    cbGrupo->setEnabled(rgGrupo->index() == 1);
    cbSubGrupo->setEnabled(rgSubGrupo->index() == 1);
    cbFuncionario->setEnabled(rgFuncionario->index() == 1);
    edValor->setEnabled(rgValor->index() > 0);
}

void TFRelServico::FormShow() {
    TFRelModelo::FormShow();
    runGuarded([this] {
        // Filled at each show, so records added since the last one appear.
        fill(cbGrupo, qryGrupo, "DESCRICAO");
        fill(cbSubGrupo, qrySubGrupo, "DESCRICAO");
        fill(cbFuncionario, qryFuncionario, "NOME");
    });
}

void TFRelServico::FormClose() {
    qryGrupo.Close();
    qrySubGrupo.Close();
    qryFuncionario.Close();
    TFRelModelo::FormClose();
}

bool TFRelServico::Monta_SQL() {
    std::optional<db::Money> valor;
    // The amount is checked before qryPrincipal is touched, so a refused one leaves the previous
    // statement in place.
    if (rgValor->index() > 0) {
        const db::TypedAmount lido = db::readTypedAmount(edValor->text());
        if (lido.isAmount()) valor = lido.value;
        if (!valor) {
            Mensagem("Informe um valor válido!", MessageKind::Alerta);
            edValor->setFocus();
            return false;
        }
    }
    QString sql = kSelectRelServico;
    if (rgGrupo->index() == 1) sql += "\nAND S.CHGRUPO_SERV = :grupo";
    if (rgSubGrupo->index() == 1) sql += "\nAND S.CHSUBGRUPO_SERV = :subgrupo";
    if (rgFuncionario->index() == 1) sql += "\nAND S.CHMECANICO = :funcionario";
    // Choice 3 takes kSinais[2] and gives "AND S.PRECO < :valor". Only the sign becomes part of
    // the text; the amount is bound as a parameter.
    if (valor) sql += "\nAND S.PRECO " + kSinais.at(rgValor->index() - 1) + " :valor";
    const int ordem = rgOrdem->index();
    // Order 1 with "Desc" ends the statement with "ORDER BY S.NOME Desc"; an empty direction
    // leaves the ascending order of SQL.
    sql += "\nORDER BY " + (ordem >= 0 ? kColunasOrdem.at(ordem) : QString("S.Codigo")) + " " + Ordem_Direcao;

    // The conditions below must mirror those that added the clauses, because a parameter exists
    // only when its name is in the statement.
    qryPrincipal.Close();
    qryPrincipal.setSQL(sql);
    // A combo without a choice binds null and so lists nothing.
    if (rgGrupo->index() == 1) qryPrincipal.ParamByName("grupo").setValue(cbGrupo->currentData());
    if (rgSubGrupo->index() == 1) qryPrincipal.ParamByName("subgrupo").setValue(cbSubGrupo->currentData());
    if (rgFuncionario->index() == 1)
        qryPrincipal.ParamByName("funcionario").setValue(cbFuncionario->currentData());
    if (valor) qryPrincipal.ParamByName("valor").setAsMoney(*valor);
    return true;
}

void TFRelServico::spOkClick() {
    if (!Monta_SQL()) return;
    qryPrincipal.Open();
    // The report reads through this pointer, so the query must stay open until Abre_Form returns.
    Abre_Form(createForm<TFImpServico>(this, &qryPrincipal), 3);
    qryPrincipal.Close();
}
