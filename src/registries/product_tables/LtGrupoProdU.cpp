/*
 * Shows product groups in the inherited grid and the current group's subgroups in a second grid
 * below it. Each change of row or reload in qryPrincipal reopens qrySubGrupo for the new group.
 * alvo_ records which grid the user is working in, and the add, edit and delete handlers go to the
 * base class for groups or to the subgroup code otherwise. After a subgroup is saved, both lists
 * are read again and placed on the saved rows.
 */
#include "LtGrupoProdU.h"

#include "DbError.h"
#include "DbGrid.h"
#include "EditorRequest.h"
#include "GeralU.h"
#include "GlobaisU.h"
#include "ModuloU.h"

#include <QBoxLayout>
#include <QEvent>
#include <QLabel>

namespace {
const char* const kSubGrupos = "Select * from tbl_subgrupo\nWhere chgrupoprod = :cod\nOrder by Descricao";
const char* const kExcluiSubGrupo = "delete from TBL_SUBGRUPO\nwhere CODIGO = :OLD_CODIGO";

// A usable key is valid, not null and above zero; 0 and text that is not a number both count as no
// key.
bool filledLtGrupoProd(const QVariant& key) {
    return key.isValid() && !key.isNull() && key.toLongLong() > 0;
}
} // namespace

const ListSpec& TFLtGrupoProd::Spec() {
    static const ListSpec spec = [] {
        ListSpec s;
        s.caption = "Listagem de Grupos e Sub-Grupos";
        s.screen = 15;
        s.query.select = "G.*";
        s.query.from = "tbl_grupo_prod G";
        s.query.orderBy = "G.Descricao";
        s.table = "TBL_GRUPO_PROD";
        s.generator = "COD_GRUPO_PROD";
        s.columns = {{"CODIGO", "Código", SearchKind::WholeNumber, 8},
                     {"DESCRICAO", "Descrição", SearchKind::Text, 40, "G.DESCRICAO"}};
        s.deleteSql = "delete from TBL_GRUPO_PROD\nwhere CODIGO = :OLD_CODIGO";
        s.editorClass = "TFCadGrupoProd";
        return s;
    }();
    return spec;
}

TFLtGrupoProd::TFLtGrupoProd() : TFLtModelo(Spec()), qrySubGrupo(&Modulo->Conect, &ibtPrincipal) {
    qrySubGrupo.setSQL(kSubGrupos);
    upSubGrupo.DeleteSQL = kExcluiSubGrupo;
    qrySubGrupo.setUpdateObject(&upSubGrupo);
    // Deleting a subgroup runs the same before and after handlers as deleting a group.
    qrySubGrupo.BeforeDelete = [this](db::Query&) { qryPrincipalBeforeDelete(); };
    qrySubGrupo.AfterDelete = [this](db::Query&) { qryPrincipalAfterDelete(); };

    // The cast relies on the base window having a box layout that already holds Grid1.
    auto* box = static_cast<QBoxLayout*>(layout());
    lbGrupos = new QLabel("Grupos de Produtos", this);
    lbGrupos->setObjectName("lbGrupos");
    box->insertWidget(box->indexOf(Grid1), lbGrupos);
    lbSubGrupos = new QLabel("Sub-Grupos de Produtos", this);
    lbSubGrupos->setObjectName("lbSubGrupos");
    GridSubGrupo = new ui::DbGrid(this);
    GridSubGrupo->setObjectName("GridSubGrupo");
    GridSubGrupo->setQuery(&qrySubGrupo);
    GridSubGrupo->setColumns({{"CODIGO", "Código", 8}, {"DESCRICAO", "Descrição", 40}});
    // Taken after lbGrupos went in, because that label pushed Grid1 down one place. With Grid1
    // first at 2, the label takes 2, Grid1 moves to 3, and the subgroup label and grid go to 4 and
    // 5.
    const int below = box->indexOf(Grid1) + 1;
    box->insertWidget(below, lbSubGrupos);
    box->insertWidget(below + 1, GridSubGrupo, 1);

    for (QWidget* grid : {static_cast<QWidget*>(Grid1), static_cast<QWidget*>(GridSubGrupo)})
        grid->installEventFilter(this);
    connect(GridSubGrupo, &ui::DbGrid::rowDoubleClicked, this, [this] {
        runGuarded([this] {
            // Set before the action runs, so that Editar opens the subgroup and not the group.
            alvo_ = Alvo::SubGrupos;
            Executa_Acao(Acao::Editar);
        });
    });
    connect(&qryPrincipal, &db::Query::currentChanged, this,
            [this] { runGuarded([this] { abreSubGrupos(); }); });
    connect(&qryPrincipal, &db::Query::rowsReset, this, [this] { runGuarded([this] { abreSubGrupos(); }); });
}

void TFLtGrupoProd::FormShow() {
    Filtro_Fixo.clear();
    alvo_ = Alvo::Grupos;
    TFLtModelo::FormShow();
}

bool TFLtGrupoProd::eventFilter(QObject* watched, QEvent* event) {
    // Only a grid gaining the focus changes the target; when the focus goes on to a button or
    // another input, the last grid stays selected.
    if (event->type() == QEvent::FocusIn) {
        if (watched == Grid1) alvo_ = Alvo::Grupos;
        if (watched == GridSubGrupo) alvo_ = Alvo::SubGrupos;
    }
    return TFLtModelo::eventFilter(watched, event);
}

QVariant TFLtGrupoProd::grupoAtual() {
    if (!qryPrincipal.Active() || qryPrincipal.IsEmpty()) return {};
    return qryPrincipal.FieldByName("CODIGO").Value();
}

void TFLtGrupoProd::abreSubGrupos() {
    const QVariant grupo = grupoAtual();
    qrySubGrupo.Close();
    // Without a current group the query runs with 0, so the previous group's subgroups do not stay
    // on screen.
    qrySubGrupo.ParamByName("cod").setValue(filledLtGrupoProd(grupo) ? grupo : QVariant(0));
    qrySubGrupo.Open();
}

void TFLtGrupoProd::spIncluirClick() {
    if (alvo_ == Alvo::Grupos) {
        TFLtModelo::spIncluirClick();
        return;
    }
    abreSubGrupo(true);
}

void TFLtGrupoProd::spEditarClick() {
    if (alvo_ == Alvo::Grupos) {
        TFLtModelo::spEditarClick();
        return;
    }
    if (!qrySubGrupo.Active() || qrySubGrupo.IsEmpty()) {
        Mensagem("Não há registros a serem alterados!", MessageKind::Informacao);
        // Abort ends the action here, before abreSubGrupo could read a key from an empty query.
        db::Abort();
    }
    abreSubGrupo(false);
}

void TFLtGrupoProd::spExcluirClick() {
    if (alvo_ == Alvo::Grupos) {
        TFLtModelo::spExcluirClick();
        return;
    }
    excluiLinha(qrySubGrupo);
}

// Opens the subgroup editor under the current group, for a new row or for the selected one. The
// group travels as the Cod_Grupo_Prod property, and the subgroup query is passed along as the rows
// to navigate.
void TFLtGrupoProd::abreSubGrupo(bool inclusao) {
    const QVariant grupo = grupoAtual();
    if (!filledLtGrupoProd(grupo)) {
        // A subgroup always belongs to a group.
        Mensagem("Defina o Grupo primeiramente !", MessageKind::Informacao);
        db::Abort();
    }
    EditorRequest request;
    request.inclusao = inclusao;
    if (!inclusao) request.key = qrySubGrupo.FieldByName("CODIGO").Value();
    request.navigationRows = &qrySubGrupo;
    request.navigationKeyColumn = "CODIGO";
    request.listState = &Estado;
    request.prepare = [grupo](TForm* w) { w->setProperty("Cod_Grupo_Prod", grupo.toInt()); };
    const EditorResult result = request.open(QStringLiteral("TFCadSubGrupo"), this);
    if (!result.shown || !result.changed) return;
    // The saved subgroup may now belong to another group, so its group is read back from the
    // table. Opened under group 4 and saved under 9, it makes the list move to 9; if nothing is
    // found, 4 stays.
    QVariant grupoSalvo = grupo;
    if (filledLtGrupoProd(result.savedKey)) {
        const QString g = Busca_Descricao("TBL_SUBGRUPO", "CHGRUPOPROD", "CODIGO", result.savedKey);
        if (!g.isEmpty()) grupoSalvo = g.toLongLong();
    }
    mostra(grupoSalvo, result.savedKey);
}

void TFLtGrupoProd::mostra(const QVariant& grupo, const QVariant& subGrupo) {
    // The order matters: reloading the groups loses the position, the subgroups depend on the
    // located group, and a subgroup can be located only once its own group's rows are open.
    reopen();
    if (filledLtGrupoProd(grupo)) qryPrincipal.Locate("CODIGO", grupo);
    abreSubGrupos();
    if (filledLtGrupoProd(subGrupo)) qrySubGrupo.Locate("CODIGO", subGrupo);
}
