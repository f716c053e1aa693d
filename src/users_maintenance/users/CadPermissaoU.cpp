/*
 * Gives one user group a row in TBL_PERMISSAO for each registered screen and lists the rows by
 * position. Both buttons run the same pass: Atualiza_Telas loads the group's rows into
 * existentes_, then hands each registered screen to Insere_Permissao, which inserts, rewrites or
 * only renumbers its row. The two share Modo_Padrao, Contador_Telas, grupoPassagem_ and
 * existentes_, which must be set before the first screen is handed over. Writes go through the
 * list's own transaction.
 */
#include "CadPermissaoU.h"

#include "DbGrid.h"
#include "GeralU.h"
#include "GroupPicker.h"
#include "ModuloU.h"
#include "RegistroTelasU.h"
#include "UserAction.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {
// These must stay spelled as the columns of TBL_PERMISSAO that Spec() selects and shows.
const QStringList kDireitos = {"VISUALIZA", "INCLUI", "MODIFICA", "EXCLUI"};

// A right not granted is written empty (null).
QVariant direito(const QString& marca) {
    // Only an exact upper-case "X" grants the right; "x" or " X" ends up as null.
    return marca == "X" ? QVariant(marca) : QVariant();
}
} // namespace

const ListSpec& TFCadPermissao::Spec() {
    static const ListSpec spec = [] {
        ListSpec s;
        s.caption = "Listagem Permissões Grupo Usuário";
        s.screen = 89;
        s.query.select = "P.COD_PERMISSAO, P.NUM_TELA, P.NOME_TELA, P.VISUALIZA, P.INCLUI, P.MODIFICA, "
                         "P.EXCLUI, P.ORDEM, P.CH_COD_GRUPO";
        s.query.from = "TBL_PERMISSAO P";
        // ORDEM is the screen's place in the registry at the last pass, so the list follows
        // registry order. Rows whose screen is no longer registered keep their old number.
        s.query.orderBy = "P.ORDEM";
        s.table = "TBL_PERMISSAO";
        s.key = "COD_PERMISSAO";
        s.columns = {{"NUM_TELA", "Nº Tela", SearchKind::WholeNumber, 8},
                     {"NOME_TELA", "Nome da Tela", SearchKind::Text, 60},
                     {"VISUALIZA", "Visualiza", SearchKind::None, 9},
                     {"INCLUI", "Inclui", SearchKind::None, 9},
                     {"MODIFICA", "Modifica", SearchKind::None, 9},
                     {"EXCLUI", "Exclui", SearchKind::None, 9}};
        s.paged = false;
        return s;
    }();
    return spec;
}

// qryPermissao_ is tied to ibtPrincipal, so a rollback there undoes what the pass wrote.
TFCadPermissao::TFCadPermissao()
    : GroupRowsList(Spec(), "P.CH_COD_GRUPO", kDireitos), qryPermissao_(&Modulo->Conect, &ibtPrincipal) {
    for (const QString& campo : {"COD_PERMISSAO", "ORDEM", "CH_COD_GRUPO"})
        field(campo).Visible = false;

    sbGerarTela = new QToolButton(Panel_Utilitarios);
    sbGerarTela->setObjectName("sbGerarTela");
    sbGerarTela->setText("Gerar Telas");
    spOk = new QToolButton(Panel_Utilitarios);
    spOk->setObjectName("spOk");
    spOk->setText("Definir Padrão");
    Panel_Utilitarios->layout()->addWidget(sbGerarTela);
    Panel_Utilitarios->layout()->addWidget(spOk);

    connect(sbGerarTela, &QToolButton::clicked, this,
            [this] { runGuarded([this] { Atualiza_Telas(false); }); });
    connect(spOk, &QToolButton::clicked, this, [this] { runGuarded([this] { Atualiza_Telas(true); }); });
    Grid1->setSelectionMode(QAbstractItemView::NoSelection);
}

void TFCadPermissao::loadExisting(int grupo) {
    // Every row of the group, whatever the grid's filter shows.
    existentes_.clear();
    qryPermissao_.Close();
    qryPermissao_.setSQL(
        "select COD_PERMISSAO, NUM_TELA, ORDEM from TBL_PERMISSAO where CH_COD_GRUPO = :grupo");
    qryPermissao_.ParamByName("grupo").setAsInteger(grupo);
    qryPermissao_.Open();
    // Keyed by screen number: if a group has two rows for one screen, the one read last is kept
    // and the pass touches only that one. A null ORDEM becomes -1, which no counter value equals,
    // so such a row is always renumbered.
    for (; !qryPermissao_.Eof(); qryPermissao_.Next())
        existentes_.insert(qryPermissao_.FieldByName("NUM_TELA").AsInteger(),
                           {qryPermissao_.FieldByName("COD_PERMISSAO").Value().toLongLong(),
                            qryPermissao_.FieldByName("ORDEM").IsNull()
                                ? -1
                                : qryPermissao_.FieldByName("ORDEM").AsInteger()});
    qryPermissao_.Close();
}

void TFCadPermissao::Atualiza_Telas(bool padrao) {
    // both insert the missing rows and rewrite the others
    const UserAction acao(this, {{0, db::WriteKind::Insert}, {0, db::WriteKind::Modify}});
    if (!acao) return;
    if (Confirma("Tem certeza que deseja atualizar as Telas?") != Answer::Sim) return;
    // Earlier work is committed before the pass begins, so that a rollback below takes back
    // nothing but the pass.
    commit();
    reopen();
    const int grupo = cbusuario->grupo();
    // The picker gives 0 when no group is selected; the list is then left closed.
    if (grupo == 0) {
        Mensagem("Selecione Primeiro um Grupo de Usuário", MessageKind::Informacao);
        qryPrincipal.Close();
        return;
    }
    Modo_Padrao = padrao;
    // Insere_Permissao adds one before using the counter, so the first screen gets position 1.
    Contador_Telas = 0;
    // The registered screens depend on the group's type. This is fetched before the try block,
    // while there is nothing to undo.
    const QList<TelaRegistro> telas = Registro_Telas(cbusuario->tipo());
    try {
        grupoPassagem_ = grupo;
        loadExisting(grupo);
        for (const TelaRegistro& t : telas)
            Insere_Permissao(t.NUM_TELA, t.NOME_TELA, t.VISUALIZA, t.INCLUI, t.MODIFICA, t.EXCLUI);
        commit();
    } catch (...) {
        // One pass, one commit: nothing of a failed pass stays.
        Modulo->Controla_Transacao(ibtPrincipal, TransactionAction::RollbackRetaining);
        reopen();
        throw;
    }
    reopen();
}

void TFCadPermissao::Insere_Permissao(int tela, const QString& nome, const QString& visualiza,
                                      const QString& inclui, const QString& modifica, const QString& exclui) {
    ++Contador_Telas;
    const auto it = existentes_.constFind(tela);
    // A missing screen is inserted in either mode; an existing one comes in here only when
    // defaults are being restored.
    if (it == existentes_.constEnd() || Modo_Padrao) {
        qryPermissao_.Close();
        if (it == existentes_.constEnd()) {
            qryPermissao_.setSQL(
                "insert into TBL_PERMISSAO (NOME_TELA, NUM_TELA, VISUALIZA, INCLUI, MODIFICA, "
                "EXCLUI, CH_COD_GRUPO, ORDEM) values (:nome, :tela, :v, :i, :m, :e, :grupo, "
                ":ordem)");
        } else {
            // Rewriting replaces the group's own choices of rights with the registry's defaults.
            qryPermissao_.setSQL(
                "update TBL_PERMISSAO set NOME_TELA = :nome, NUM_TELA = :tela, VISUALIZA = :v, "
                "INCLUI = :i, MODIFICA = :m, EXCLUI = :e, CH_COD_GRUPO = :grupo, ORDEM = :ordem "
                "where COD_PERMISSAO = :chave");
            qryPermissao_.ParamByName("chave").setValue(it->chave);
        }
        qryPermissao_.ParamByName("nome").setAsString(nome);
        qryPermissao_.ParamByName("tela").setAsInteger(tela);
        qryPermissao_.ParamByName("v").setValue(direito(visualiza));
        qryPermissao_.ParamByName("i").setValue(direito(inclui));
        qryPermissao_.ParamByName("m").setValue(direito(modifica));
        qryPermissao_.ParamByName("e").setValue(direito(exclui));
        qryPermissao_.ParamByName("grupo").setAsInteger(grupoPassagem_);
        qryPermissao_.ParamByName("ordem").setAsInteger(Contador_Telas);
        qryPermissao_.ExecSQL();
        // The key came from loadExisting, so no affected row means the row has vanished since. The
        // exception makes Atualiza_Telas roll back the screens already written too.
        if (it != existentes_.constEnd() && qryPermissao_.RowsAffected() == 0)
            throw std::runtime_error("A permissão da tela " + std::to_string(tela) +
                                     " foi excluída por outro usuário. Atualize as telas novamente.");
        return;
    }
    // Outside default mode an existing row keeps its name and rights, and just its position may
    // change. A row with ORDEM 5 whose screen now comes third is set to 3; one already at 3 is not
    // written.
    if (it->ordem == Contador_Telas) return;
    qryPermissao_.Close();
    qryPermissao_.setSQL("update TBL_PERMISSAO set ORDEM = :ordem where COD_PERMISSAO = :chave");
    qryPermissao_.ParamByName("ordem").setAsInteger(Contador_Telas);
    qryPermissao_.ParamByName("chave").setValue(it->chave);
    qryPermissao_.ExecSQL();
    if (qryPermissao_.RowsAffected() == 0)
        throw std::runtime_error("A permissão da tela " + std::to_string(tela) +
                                 " foi excluída por outro usuário. Atualize as telas novamente.");
}
