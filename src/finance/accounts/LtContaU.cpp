/*
 * Lists the chart of accounts joined to its groups and opens the editor and the report from there.
 * Spec() describes the query, the columns and the editor; the join condition is kept apart in
 * Juncao and added as a fixed filter when the form is shown. Deleting a protected entry is refused
 * here as well, since the list deletes without going through the editor's own checks.
 */
#include "LtContaU.h"

#include "FormRegistry.h"
#include "GeralU.h"
#include "LtOSU.h"
#include "ProtecaoContas.h"
#include "SelecaoTiposGrupo.h"

#include <QToolButton>

namespace {

// The kind's name, searched and ordered as it is shown (TIPO is the group's only: no alias needed).
const QString kTipoRD = "CAST(CASE TIPO WHEN 'D' THEN 'DESPESAS' WHEN 'I' THEN 'INVESTIMENTOS' "
                        "WHEN 'C' THEN 'RECEITA' END AS VARCHAR(13))";
// The type is selected twice: TI as a word to display and G.TIPO as the raw letter, which is
// handed to selecao_tipos_grupo and hidden from the grid.
const QString kSelect = "C.COD_CONTA, C.DESCRICAO, G.DESCRICAO AS RD, " + kTipoRD + " AS TI, G.TIPO";
const char* kRelatorio = "TFRelContas";

} // namespace

// The from clause only names the two tables. Without this condition 10 entries and 4 groups would
// give 40 rows. An entry without a matching group is not listed.
const QString TFLtConta::Juncao = "C.CH_COD_GRUPO_RD=G.COD_GRUPO_RD";

const ListSpec& TFLtConta::Spec() {
    static const ListSpec spec = [] {
        ListSpec s;
        s.caption = "Listagem de Contas";
        s.screen = 44;
        s.query.select = kSelect;
        s.query.from = "TBL_CONTAS C, TBL_GRUPO_RD G";
        s.query.orderBy = "C.COD_CONTA DESC";
        s.table = "TBL_CONTAS";
        s.key = "COD_CONTA";
        s.generator = "COD_CONTA";
        s.columns = {{"COD_CONTA", "Código", SearchKind::WholeNumber, 8},
                     {"DESCRICAO", "Descrição", SearchKind::Text, 30},
                     {"RD", "Grupo", SearchKind::Text, 30, "G.DESCRICAO"},
                     {"TI", "Tipo R/D", SearchKind::Text, 14, kTipoRD}};
        s.deleteSql = "delete from TBL_CONTAS\nwhere\n  COD_CONTA = :OLD_COD_CONTA";
        s.editorClass = "TFCadConta";
        return s;
    }();
    return spec;
}

TFLtConta::TFLtConta() : TFLtModelo(Spec()) {
    field("TIPO").Visible = false;
    selecao_tipos_grupo::Monta(*this, Juncao, "TIPO");
    spImprime->show();
    spImprime->setEnabled(FormRegistry::has(kRelatorio));
    // Keeps the button in step with later changes in the registry; the line above only sets its
    // first state.
    FormRegistry::watch(this, [this] { spImprime->setEnabled(FormRegistry::has(kRelatorio)); });
    connect(spImprime, &QToolButton::clicked, this,
            [this] { runGuarded([this] { Abre_Form(QString(kRelatorio), 2, this); }); });
}

void TFLtConta::FormShow() {
    // Set before the base step, so that the join is already in place for whatever that step does
    // with the filter.
    Filtro_Fixo = Juncao;
    TFLtModelo::FormShow();
}

void TFLtConta::qryPrincipalBeforeDelete() {
    TFLtModelo::qryPrincipalBeforeDelete();
    // The list has its own variant of the protection test, separate from the one the editor uses
    // to refuse.
    if (protecao_contas::Conta_Protegida_Lista(qryPrincipal.FieldByName("COD_CONTA").Value(),
                                               qryPrincipal.FieldByName("DESCRICAO").AsString())) {
        Mensagem(protecao_contas::Msg_Conta, MessageKind::Informacao);
        db::Abort();
    }
}

// The list is read again only after a save, a new record or a deletion, not after an unchanged closing.
TFCadModelo* TFLtConta::createEditor() {
    return TFLtOS::Editor_OS(*this, TFLtModelo::createEditor());
}
