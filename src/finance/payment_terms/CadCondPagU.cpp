/*
 * Edits a payment condition together with its terms, each a number of days, a percentage and an
 * interest rate. Signals of the header query lead to codigoMostrado, which reads the terms and
 * their sum again when the code changes. Each term posted or deleted is committed at once and the
 * sum is recalculated, and FormCloseQuery later judges that stored sum. A term needs its header's
 * code, so entering the grid first saves a condition that has none. Conditions 1 to 10 refuse
 * editing and deletion.
 */
#include "CadCondPagU.h"

#include "CaixasLeitura.h"
#include "DbRadioGroup.h"
#include "FieldGrid.h"
#include "FormatoFinanceiro.h"
#include "GeralU.h"
#include "GradeDigitavel.h"
#include "ModuloU.h"
#include "RotinasU.h"
#include "RowButtons.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

const QString kItens = "select * from TBL_ITENS_CONDPAG\nWhere CHCONDPAG = :cod";
const QString kSoma = "Select Sum(PERCENTUAL) AS Porc\nFrom TBL_ITENS_CONDPAG\nWhere CHCONDPAG = :cod";

} // namespace

const QString TFCadCondPag::Msg_Protegida =
    "Esta Condição de Pagamento não pode ser alterada ou excluída caso "
    "deseje criar uma nova categoria clique em Incluir";

const EditorSpec& TFCadCondPag::Spec() {
    static const EditorSpec spec{"Cadastro de Cond. de Pag.",
                                 36,
                                 "select DESCRICAO, CODIGO, TIPO from TBL_CONDPAG\nWhere Codigo = :cod",
                                 "TBL_CONDPAG",
                                 "CODIGO",
                                 "COD_CONDPAG"};
    return spec;
}

// Both ends are included: 1 and 10 are protected, 0 (a condition not yet saved) and 11 are not. A
// null or non-numeric code fails the conversion and counts as unprotected.
bool TFCadCondPag::Condicao_Protegida(const QVariant& codigo) {
    bool ok = false;
    const qlonglong c = codigo.toLongLong(&ok);
    return ok && c >= 1 && c <= 10;
}

TFCadCondPag::TFCadCondPag() : qryItensCond(&Modulo->Conect, &ibtTabela) {
    applySpec(Spec());
    FieldGrid grid(Panel2, &qryTabela);
    edCodigo = grid.field("Código", "CODIGO");
    caixasSoLeitura({edCodigo});
    edDescricao = grid.field("Descrição", "DESCRICAO");
    edDescricao->setCharCase(ui::DbEdit::CharCase::Upper);
    rgTipo = grid.add(QString(), new ui::DbRadioGroup(" Tipo de Juros ", {"Nenhum", "Adicional", "Desconto"},
                                                      {"N", "A", "D"}, 3));
    rgTipo->setObjectName("TIPO");
    rgTipo->bind(&qryTabela, "TIPO");
    field("DESCRICAO").Required = true;

    lbSoma = grid.add("Soma das Parcelas", new QLabel(Panel2));
    lbSoma->setObjectName("lbSoma");
    GridItens = new GradeDigitavel(Panel2);
    GridItens->setObjectName("GridItens");
    Botoes = grid.add(QString(), new RowButtons("sp_itens_", qryItensCond, GridItens, Panel2));
    // Terms are tied to the header by its code, so the row buttons stay off while the code is
    // empty or still the 0 given on insert.
    Botoes->active = [this] { return qryTabela.Active() && !keyText().isEmpty() && keyText() != "0"; };
    grid.add(QString(), GridItens);
    GridItens->setMinimumHeight(160);

    qryItensCond.setSQL(kItens);
    upItensCond.setTable("TBL_ITENS_CONDPAG", {"CODIGO"});
    qryItensCond.setUpdateObject(&upItensCond);
    // Prepared but not opened: the fields are set up below before any row is read, and
    // codigoMostrado does the opening.
    qryItensCond.Prepare();
    auto item = [this](const char* nome, const QString& rotulo, const QString& formato) -> db::Field& {
        db::Field& f = qryItensCond.FieldByName(nome);
        f.DisplayLabel = rotulo;
        f.DisplayFormat = formato;
        return f;
    };
    item("PRAZO", "Prazo (Dias)", QString()).Required = true;
    item("PERCENTUAL", "Parcela Porc (%)", "#0.00").Required = true;
    // Both interest columns are set up here, but colunasJuros shows one of them at most, depending
    // on TIPO.
    item("JUROS_PORC", "Juros Porc (%) Adicional", "#.00");
    item("JUROS_PORC_DESC", "Juros Porc (%) Desconto", "#.00");
    qryItensCond.FieldByName("CODIGO").Visible = false;
    qryItensCond.FieldByName("CHCONDPAG").Visible = false;
    GridItens->setQuery(&qryItensCond);
    GridItens->setEditableColumns({"PRAZO", "PERCENTUAL", "JUROS_PORC", "JUROS_PORC_DESC"});

    qryItensCond.BeforeEdit = [this](db::Query&) { recusaProtegida(); };
    qryItensCond.BeforeDelete = [this](db::Query&) { recusaProtegida(); };
    qryItensCond.BeforePost = [this](db::Query&) { itemAntesGravar(); };
    // The commit makes the term permanent at once, whatever happens to the editor later; the
    // retaining form keeps the transaction going for the open queries. The sum is read from the
    // table, so it has to come after the post.
    qryItensCond.AfterPost = [this](db::Query&) {
        ibtTabela.CommitRetaining();
        Calcula_Soma();
    };
    qryItensCond.AfterDelete = [this](db::Query&) {
        ibtTabela.CommitRetaining();
        Calcula_Soma();
    };

    connect(GridItens, &GradeDigitavel::entered, this, [this] { runGuarded([this] { gradeEntrada(); }); });
    connect(rgTipo, &ui::DbRadioGroup::changed, this, [this] { colunasJuros(); });
    connect(&qryTabela, &db::Query::rowsReset, this, [this] { runGuarded([this] { codigoMostrado(); }); });
    connect(&qryTabela, &db::Query::currentChanged, this,
            [this] { runGuarded([this] { codigoMostrado(); }); });
    // Field changes are followed too, because the code or TIPO can change while the same record
    // stays current.
    connect(&qryTabela, &db::Query::fieldChanged, this, [this] { runGuarded([this] { codigoMostrado(); }); });
}

// A new code shown: its terms, its sum and the interest columns of its kind.
void TFCadCondPag::codigoMostrado() {
    const QVariant codigo = qryTabela.Active() && !qryTabela.IsEmpty() ? keyField().Value() : QVariant();
    // Runs before the early return below, since TIPO may have changed although the code did not.
    colunasJuros();
    // Several signals can report the same code; the terms are read again only when it differs or
    // the query is closed. Going from condition 12 to a new one changes the code to 0, so the old
    // terms leave the grid.
    if (codigo == codigoMostrado_ && qryItensCond.Active()) return;
    codigoMostrado_ = codigo;
    qryItensCond.Close();
    qryItensCond.ParamByName("cod").setValue(codigo.isValid() ? codigo : QVariant(0));
    qryItensCond.Open();
    Calcula_Soma();
}

// "A" shows only JUROS_PORC, "D" only JUROS_PORC_DESC; "N" or no record hides both. The grid's
// columns are rebuilt only when one of the two flags really changes.
void TFCadCondPag::colunasJuros() {
    const QString tipo = qryTabela.Active() && !qryTabela.IsEmpty() ? field("TIPO").AsString() : QString();
    const bool adicional = tipo == "A", desconto = tipo == "D";
    db::Field& juros = qryItensCond.FieldByName("JUROS_PORC");
    db::Field& jurosDesc = qryItensCond.FieldByName("JUROS_PORC_DESC");
    if (juros.Visible == adicional && jurosDesc.Visible == desconto) return;
    juros.Visible = adicional;
    jurosDesc.Visible = desconto;
    GridItens->queryModel()->refreshColumns();
}

void TFCadCondPag::Calcula_Soma() {
    db::Query q(&Modulo->Conect, &ibtTabela);
    q.setSQL(kSoma);
    const QVariant codigo = qryTabela.Active() && !qryTabela.IsEmpty() ? keyField().Value() : QVariant();
    q.ParamByName("cod").setValue(codigo.isValid() ? codigo : QVariant(0));
    q.Open();
    const db::Field& porc = q.FieldByName("Porc");
    // SUM over no rows gives null, which becomes zero here. Rounding to 2 places lets
    // FormCloseQuery compare exactly with 100.
    Soma_Porcentagem = porc.IsNull() ? db::Money() : RoundN(porc.AsMoney(), 2);
    q.Close();
    lbSoma->setText(Formato_Ponto00(Soma_Porcentagem) + " %");
}

// Abort leaves by exception, which is what stops the edit or delete that called this handler.
void TFCadCondPag::recusaProtegida() {
    if (qryTabela.Active() && Condicao_Protegida(keyField().Value())) {
        Mensagem(Msg_Protegida, MessageKind::Informacao);
        db::Abort();
    }
}

// A condition without a code is saved before its first term.
void TFCadCondPag::gradeEntrada() {
    colunasJuros();
    if (!qryTabela.Active()) return;
    if (isEditing() && (keyText().isEmpty() || keyText() == "0")) {
        try {
            qryTabela.Post();
        } catch (...) {
            // The header was not saved, so the focus goes back to the description, and the rethrow
            // lets the guarded caller handle the error.
            edDescricao->setFocus();
            throw;
        }
    }
}

// Only null is refused, so a typed 0 passes. The first empty field stops the post, before a code
// is generated for the row.
void TFCadCondPag::itemAntesGravar() {
    for (const char* nome : {"PRAZO", "PERCENTUAL"}) {
        db::Field& f = qryItensCond.FieldByName(nome);
        if (!f.IsNull()) continue;
        Mensagem("O campo \"" + f.DisplayLabel + "\" é de preenchimento obrigatório!", MessageKind::Alerta);
        GridItens->setFocus();
        db::Abort();
    }
    qryItensCond.FieldByName("CHCONDPAG").setValue(keyField().Value());
    db::Field& codigo = qryItensCond.FieldByName("CODIGO");
    // A code is generated only for a row without one, so an edited term keeps its own.
    if (codigo.IsNull() || codigo.AsInteger() == 0) codigo.setValue(Modulo->Gera_codigo("COD_ITENS_CONDPAG"));
}

// The refusal comes before the base step, so that step does not run for a protected condition.
void TFCadCondPag::qryTabelaBeforeEdit() {
    recusaProtegida();
    TFCadModelo::qryTabelaBeforeEdit();
}

void TFCadCondPag::qryTabelaBeforeDelete() {
    TFCadModelo::qryTabelaBeforeDelete();
    // The refused deletion is then told as every failed deletion is.
    if (Condicao_Protegida(keyField().Value())) {
        Mensagem(Msg_Protegida, MessageKind::Informacao);
        Mensagem(Msg_Falha_Exclusao, MessageKind::Alerta);
        db::Abort();
    }
}

void TFCadCondPag::qryTabelaAfterInsert() {
    TFCadModelo::qryTabelaAfterInsert();
    // 0 marks a condition without a code; the row buttons and gradeEntrada both test for it.
    keyField().setValue(0);
    field("TIPO").setValue(QString("N"));
}

bool TFCadCondPag::FormCloseQuery() {
    if (!TFCadModelo::FormCloseQuery()) return false;
    const db::Money cem = db::Money::fromInt(100);
    // A sum of zero, as with no terms, closes without a question. Terms of 33.33, 33.33 and 33.34
    // give 100 and also pass, while three of 33.33 give 99.99 and ask; any answer but Sim keeps
    // the form open.
    if (Soma_Porcentagem > db::Money() && Soma_Porcentagem != cem)
        return Confirma(
                   "Atenção! A soma das porcentagens não totaliza 100 %.\rDeseja continuar mesmo assim?") ==
               Answer::Sim;
    return true;
}
