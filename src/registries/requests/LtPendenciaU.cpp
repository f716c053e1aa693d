/*
 * Four lists of requests built on one class, differing in condition, columns and side. In the
 * select, U is the user looking at the list and US the other party. Each condition stops at an
 * equals sign so that the user can be added: as a parameter in the spec, as a number in
 * Filtro_Fixo. A list can also be handed a ready query through TModulo's hook; showDeliverable
 * keeps it until the form is visible, and it then takes the place of the list's own. Only a list
 * created with authorsList inserts and deletes.
 */
#include "LtPendenciaU.h"

#include "DbGrid.h"
#include "Field.h"
#include "GeralU.h"
#include "GlobaisU.h"
#include "ModuloU.h"

namespace {

const char* const kLidaExcluirLtPendencia =
    "Não é possível excluir pois a solicitação já foi lida pelo usuário de destino!";

// Nothing may follow the last equals sign in these four texts, since the user's code is joined
// directly to it.
const char* const COND_GERADAS = "U.CODIGO=A.CH_COD_USUARIO AND A.CH_COD_USUARIO=";
const char* const COND_RECEBIDAS = "U.CODIGO=A.CH_COD_USUARIO_ENVIO and A.ALARME='S' \r"
                                   "AND A.REALIZADO='N' \r"
                                   "AND A.RECEBIDO='S'AND A.CH_COD_USUARIO_ENVIO=";
// Differs from COND_RECEBIDAS only in REALIZADO, so a request passes from that list to this one
// when the flag turns to S.
const char* const COND_FINALIZADAS = "U.CODIGO=A.CH_COD_USUARIO_ENVIO and A.ALARME='S' \r"
                                     "AND A.REALIZADO='S' \r"
                                     "AND A.RECEBIDO='S'AND A.CH_COD_USUARIO_ENVIO=";
// Asks for the confirmation too: a request carried out but not yet confirmed does not appear here.
const char* const COND_REALIZADAS = "U.CODIGO=A.CH_COD_USUARIO and A.ALARME='S' \r"
                                    "AND A.REALIZADO_CONFIRMACAO='S' \r"
                                    "AND A.REALIZADO='S'AND A.CH_COD_USUARIO=";

const ListColumn kDescricao{"DESCRICAO", "Descrição da Solicitação", SearchKind::Text, 40};
const ListColumn kResposta{"RESPOSTA_DESC", "Resposta da Solicitação", SearchKind::Text, 40};
// US.NOME is given along with the alias because a where clause cannot refer to an alias of the
// select.
const ListColumn kSolicitado{"NOME_ENVIO", "Usuário Solicitado", SearchKind::Text, 25, "US.NOME"};
const ListColumn kEnvio{"NOME_ENVIADO", "Usuário de Envio", SearchKind::Text, 25, "US.NOME"};

} // namespace

ListSpec TFLtPendenciaBase::requestSpec(const QString& caption, int screen, const QString& editor,
                                        bool authorSide, const QString& condition, const QString& kindTitle,
                                        const QList<ListColumn>& columns) {
    ListSpec s;
    s.caption = caption;
    s.screen = screen;
    s.query.select = "A.ALARME, A.CH_COD_USUARIO, A.COD_PENDENCIA, A.DESCRICAO, A.DT_CADASTRO, A.DT_FIM, "
                     "A.DT_INICIO, A.LOCAL, A.REALIZADO, A.REALIZADO_CONFIRMACAO, A.TIPO, A.DT_ALARME, "
                     "A.RECEBIDO, A.RESPOSTA_DESC, U.NOME, US.NOME AS " +
                     QString(authorSide ? "NOME_ENVIO" : "NOME_ENVIADO");
    s.query.from = "TBL_PENDENCIA  A";
    // The list's own user must exist, but the other one is joined from the left: a request whose
    // other user is missing is still listed, with an empty name.
    s.query.joins = authorSide ? QStringList{"INNER JOIN TBL_USUARIO U ON (U.CODIGO=A.CH_COD_USUARIO)",
                                             "LEFT JOIN TBL_USUARIO US ON (US.CODIGO=A.CH_COD_USUARIO_ENVIO)"}
                               : QStringList{"INNER JOIN TBL_USUARIO U ON (U.CODIGO=A.CH_COD_USUARIO_ENVIO)",
                                             "LEFT JOIN TBL_USUARIO US ON (US.CODIGO=A.CH_COD_USUARIO)"};
    // For the author's list this ends as "A.CH_COD_USUARIO=:CODUSUARIO".
    s.query.where = condition + ":CODUSUARIO";
    s.query.orderBy = "A.DT_INICIO DESC";
    s.table = "TBL_PENDENCIA";
    s.key = "COD_PENDENCIA";
    s.generator = "GEN_COD_PENDENCIA";
    s.columns = {{"DT_INICIO", "Dt. e Hora Inicial", SearchKind::Date, 16},
                 {"DT_FIM", "Dt. e Hora Final", SearchKind::Date, 16},
                 {"DT_ALARME", "Dt. e Hora Aviso", SearchKind::Date, 16},
                 {"TIPO", kindTitle, SearchKind::Text, 15}};
    s.columns += columns;
    s.editorClass = editor;
    return s;
}

// authorsList is about writing, not about the side: TFLtPendencia_Realizado uses the author's
// select but passes false. The columns are kept because openDeliverable applies them again.
TFLtPendenciaBase::TFLtPendenciaBase(const ListSpec& spec, const QString& condition, bool authorsList)
    : TFLtModelo(spec), condition_(condition), authorsList_(authorsList), columns_(spec.columns) {
    keyFieldName = "COD_PENDENCIA";
    applyColumns();
    if (!authorsList_) {
        spIncluir->hide();
        spExcluir->hide();
    }
}

void TFLtPendenciaBase::applyColumns() {
    QList<ui::GridColumn> shown;
    // as_const keeps the loop from detaching the shared list into a copy.
    for (const ListColumn& c : std::as_const(columns_))
        shown << ui::GridColumn{c.field, c.label, c.width};
    Grid1->setColumns(shown);
}

void TFLtPendenciaBase::FormShow() {
    // For user 7 the author's condition becomes "... A.CH_COD_USUARIO=7". It is set before the
    // base class's FormShow so that it is in place when that code runs.
    Filtro_Fixo = condition_ + QString::number(Cod_Usuario);
    // Once a filter has run, the fixed condition holds the user in place of the parameter.
    if (qryPrincipal.HasParam("CODUSUARIO")) qryPrincipal.ParamByName("CODUSUARIO").setAsInteger(Cod_Usuario);
    TFLtModelo::FormShow();
    // Comes after the base class's FormShow so that the rows handed over are the ones left on
    // screen.
    if (!deliverableSql_.isEmpty()) runGuarded([this] { openDeliverable(); });
}

void TFLtPendenciaBase::showDeliverable(const QString& sql, const QDateTime& data) {
    deliverableSql_ = sql;
    deliverableData_ = data;
    // Shown already: at once; otherwise when shown.
    if (isVisible()) openDeliverable();
}

// The text handed over must have the parameters LOG and data. The grid's columns are applied again
// once the new query is open.
void TFLtPendenciaBase::openDeliverable() {
    qryPrincipal.Close();
    qryPrincipal.setSQL(deliverableSql_);
    qryPrincipal.ParamByName("LOG").setAsInteger(Cod_Usuario);
    qryPrincipal.ParamByName("data").setAsDateTime(deliverableData_);
    qryPrincipal.Open();
    applyColumns();
}

void TFLtPendenciaBase::installListSetup() {
    // One hook serves the whole program. A form that is not one of these lists gives a null cast
    // and is left as it is.
    TModulo::requestListSetup = [](TForm* list, const QString& sql, const QDateTime& data) {
        if (auto* l = qobject_cast<TFLtPendenciaBase*>(list)) l->showDeliverable(sql, data);
    };
}

void TFLtPendenciaBase::spIncluirClick() {
    // The button is hidden on such lists; this also stops a call that reaches the method another
    // way.
    if (!authorsList_) return;
    TFLtModelo::spIncluirClick();
}

void TFLtPendenciaBase::spExcluirClick() {
    if (!authorsList_) return;
    if (qryPrincipal.Active() && !qryPrincipal.IsEmpty()) {
        // Read again: the recipient's check may have delivered it since the list was read.
        Modulo->Controla_Transacao(ibtPrincipal, TransactionAction::CommitRetaining);
        db::Query q(&Modulo->Conect, &ibtPrincipal);
        q.setSQL("select RECEBIDO from TBL_PENDENCIA where COD_PENDENCIA = :cod");
        q.ParamByName("cod").setValue(qryPrincipal.FieldByName("COD_PENDENCIA").Value());
        q.Open();
        // A request no longer in the table passes this test and goes on to the base class.
        if (!q.IsEmpty() && q.Fields(0).AsString() == "S") {
            Mensagem(kLidaExcluirLtPendencia, MessageKind::Informacao);
            db::Abort();
        }
    }
    TFLtModelo::spExcluirClick();
}

// ---- the four lists ----

const ListSpec& TFLtPendencia::Spec() {
    // The lambda lets deleteSql be added before the constant is fixed. Among the four lists only
    // this one shows RECEBIDO, the flag that also blocks a deletion.
    static const ListSpec spec = [] {
        ListSpec s =
            requestSpec("Solicitações Geradas", 115, "TFCadPendencia", true, COND_GERADAS, "Tipo Solicitação",
                        {{"RECEBIDO", "Conf. Receb.", SearchKind::Text, 6}, kSolicitado, kDescricao});
        s.deleteSql = "delete from TBL_PENDENCIA\nwhere COD_PENDENCIA = :OLD_COD_PENDENCIA";
        return s;
    }();
    return spec;
}

TFLtPendencia::TFLtPendencia() : TFLtPendenciaBase(Spec(), COND_GERADAS, true) {}

const ListSpec& TFLtPendencia_Recebe::Spec() {
    // The side and the column must agree: false selects the other user as NOME_ENVIADO, the field
    // kEnvio reads, while kSolicitado needs true.
    static const ListSpec spec =
        requestSpec("Solicitações Recebidas em Aberto", 117, "TFCadPendencia_Recebe", false, COND_RECEBIDAS,
                    "Tipo de Solicitação", {kEnvio, kDescricao});
    return spec;
}

TFLtPendencia_Recebe::TFLtPendencia_Recebe() : TFLtPendenciaBase(Spec(), COND_RECEBIDAS, false) {}

const ListSpec& TFLtPendencia_RecebeFim::Spec() {
    static const ListSpec spec =
        requestSpec("Solicitações Recebidas Finalizadas", 119, "TFCadPendencia_RecebeFim", false,
                    COND_FINALIZADAS, "Tipo de Solicitação", {kEnvio, kDescricao, kResposta});
    return spec;
}

TFLtPendencia_RecebeFim::TFLtPendencia_RecebeFim() : TFLtPendenciaBase(Spec(), COND_FINALIZADAS, false) {}

const ListSpec& TFLtPendencia_Realizado::Spec() {
    static const ListSpec spec =
        requestSpec("Solicitações Realizadas", 121, "TFCadPendencia_Realizado", true, COND_REALIZADAS,
                    "Tipo Solicitação", {kSolicitado, kDescricao, kResposta});
    return spec;
}

// The author may look at these requests but not insert or delete them, hence false.
TFLtPendencia_Realizado::TFLtPendencia_Realizado() : TFLtPendenciaBase(Spec(), COND_REALIZADAS, false) {}
