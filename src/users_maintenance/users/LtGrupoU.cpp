/*
 * Lists the groups by description with a word for their type, and adds a button to the utilities
 * strip that opens the rights window. Spec() hands the base list its query, columns, delete
 * statement and editor class through the constructor. The button is switched on or off at each
 * showing, by whether that window's class is registered, and a deletion first has to pass the
 * group-type rule.
 */
#include "LtGrupoU.h"

#include "FormRegistry.h"
#include "GeralU.h"
#include "GlobaisU.h"

#include <QHBoxLayout>
#include <QToolButton>

namespace {
const QString kTelaPermissaoLtGrupo = QStringLiteral("TFCadPermissao");

// The type word of a group: administrator, salesperson, the worker term, else empty.
QString tipoGrupoSql() {
    QString termo = Termo_Profissional;
    // Doubled quotes keep the term inside its SQL literal: D'Or is written as D''Or.
    termo.replace('\'', "''");
    return "cast(trim(case G.TIPO when 'A' then 'Administrador' when 'U' then 'Vendedor' when 'F' then '" +
           termo + "' else '' end) as varchar(13)) as CTIPO";
}
} // namespace

const ListSpec& TFLtGrupo::Spec() {
    // Built once, at the first call, so the query keeps the worker term that stood at that moment.
    static const ListSpec spec = [] {
        ListSpec s;
        s.caption = "Listagem de Grupos";
        s.screen = 80;
        s.query.select = "G.CODIGO, G.DESCRICAO, " + tipoGrupoSql();
        s.query.from = "TBL_GRUPO G";
        s.query.orderBy = "G.DESCRICAO";
        s.table = "TBL_GRUPO";
        s.generator = "COD_GRUPO";
        s.columns = {{"CODIGO", "Código", SearchKind::None, 10},
                     {"DESCRICAO", "Descrição", SearchKind::None, 35},
                     {"CTIPO", "Tipo", SearchKind::None, 13, "G.TIPO"}};
        s.deleteSql = "delete from TBL_GRUPO\nwhere CODIGO = :OLD_CODIGO";
        s.editorClass = "TFCadGrupo";
        return s;
    }();
    return spec;
}

TFLtGrupo::TFLtGrupo() : TFLtModelo(Spec()) {
    spPermissoes = new QToolButton(Panel_Utilitarios);
    spPermissoes->setObjectName("spPermissoes");
    spPermissoes->setText("Permissões Grupos");
    spPermissoes->setToolButtonStyle(Qt::ToolButtonTextOnly);
    if (!Panel_Utilitarios->layout()) new QHBoxLayout(Panel_Utilitarios);
    Panel_Utilitarios->show();
    Panel_Utilitarios->layout()->addWidget(spPermissoes);
    connect(spPermissoes, &QToolButton::clicked, this,
            [this] { runGuarded([this] { spPermissoesClick(); }); });
}

void TFLtGrupo::FormShow() {
    TFLtModelo::FormShow();
    // The screen rights window comes with its own issue; until registered the button stays off.
    spPermissoes->setEnabled(FormRegistry::has(kTelaPermissaoLtGrupo));
}

void TFLtGrupo::spPermissoesClick() {
    Abre_Form(kTelaPermissaoLtGrupo, 1, this);
}

void TFLtGrupo::spExcluirClick() {
    // The rule comes before the base deletion, so a refused user does not get as far as that step.
    if (!Tipo_Grupo_Permite(RegraTipoGrupo::SoAdministrador)) db::Abort();
    TFLtModelo::spExcluirClick();
}
