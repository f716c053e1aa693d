/*
 * Holds the fixed list of button rights a group can have and moves them between
 * TBL_GRUPO_PERMISSAO and a hash keyed by check box name. Direitos_Grupo() drives both directions:
 * reading returns one entry for each listed right, and writing stores one row for each. A check
 * box name joins button and screen, while the table keeps them in DESCRICAO and TAG_TELA, so
 * Nome_Direito() and the screen number are what link the two. Reading and writing each use a
 * transaction of their own.
 */
#include "DireitosGrupoU.h"

#include "Database.h"
#include "GlobaisU.h"
#include "Query.h"
#include "Transaction.h"

namespace {

// Captions shared by several screens, kept once so that the tab pages word them alike.
const QString kGeraMov = QStringLiteral("\"Gera Mov\": Gerar Movimentação Financeira?");
const QString kImprimir = QStringLiteral("\"Imprimir\": Impressão?");
const QString kGeraNF = QStringLiteral("\"Gera N.F.\": Gerar NFe?");
const QString kApagaParc = QStringLiteral("\"Excluir Parcelas\": Excluir parcelas da movimentação?");
const QString kVendedores = QStringLiteral("\"Vendedores\": Selecionar vendedores e suas comissões");

} // namespace

const QList<DireitoGrupo>& Direitos_Grupo() {
    // The last number is an index into Abas_Direitos_Grupo(), so moving a page there means
    // renumbering here. Changing a button name or screen number cuts the link to rows already
    // saved, and the right then reads as allowed. Entries whose name ends in "__" belong to no
    // single screen and are stored with TAG_TELA 0.
    static const QList<DireitoGrupo> direitos = {
        {"sbMovimento__30", 30, kGeraMov, 0},
        {"sbImprimir__30", 30, kImprimir, 0},
        {"sbNF__30", 30, kGeraNF, 0},
        {"spconsvenda__30", 30, "\"Consolidar\": Converter Orçamento de Venda em Venda Consolidada?", 0},
        {"sbApagaParc__30", 30, kApagaParc, 0},
        {"sbcomissaovend__30", 30, kVendedores, 0},
        {"sbImprimir__262", 262, kImprimir, 1},
        {"sbMovimento__262", 262, kGeraMov, 1},
        {"sbApagaParc__262", 262, kApagaParc, 1},
        {"sbimpxml__262", 262, "\"Imp. XML NFe\": Importar XML?", 1},
        {"sbMovimento__258", 258, kGeraMov, 2},
        {"sbNF__258", 258, kGeraNF, 2},
        {"sbApagaParc__258", 258, kApagaParc, 2},
        {"sbconvos__8", 8, "\"Conv. O.S.\": Converte em O.S.?", 3},
        {"sbImprimir__8", 8, kImprimir, 3},
        {"sbMovimento__6", 6, kGeraMov, 4},
        {"sbImprimir__6", 6, kImprimir, 4},
        {"sbNF__6", 6, kGeraNF, 4},
        {"sbApagaParc__6", 6, kApagaParc, 4},
        {"sbcomissaovend__6", 6, kVendedores, 4},
        {"sbHistVendaServ__2", 2, "\"Hist.Serv.\": Histórico de Serviços?", 5},
        {"sbHistFinanc__2", 2, "\"Hist. Financ.\": Histórico Financeiro?", 5},
        {"sbHistVenda__2", 2, "\"Hist. Prod.\": Histórico de Produtos?", 5},
        {"sbconfigcomissaovend__2", 2, "\"Config. Comissão.\": Configura Comissão para Vendedores?", 5},
        {"btnFornecedor__18", 18, "\"Fornecedores\"?", 6},
        {"sbHistVenda__18", 18, "\"Hist. Produtos\"?", 6},
        {"btnMarca__18", 18, "\"Marcas\"?", 6},
        {"sp_rel_excel__", 0, "\"Exp. Excel\"?", 7},
        {"spbtn_listarel__", 0, "\"Imprime Listagem\"?", 7},
        {"menuoculto__", 0,
         "Selecionado: Itens do Menu desabilitados / Não selecionado: Itens do menu oculto", 8},
        {"menuesquerdo__", 0, "Selecionado: Menu Esquerdo Ativo / Não selecionado menu Superior Ativo", 8},
        {"menudesktop__", 0, "Menus Desktop Habilitados?", 8},
        {"sbMovimento__269", 269, kGeraMov, 9},
        {"sbImprimir__269", 269, kImprimir, 9},
        {"sbApagaParc__269", 269, kApagaParc, 9},
        {"sbMovimento__271", 271, kGeraMov, 10},
        {"sbImprimir__271", 271, kImprimir, 10},
        {"sbApagaParc__271", 271, kApagaParc, 10},
    };
    return direitos;
}

QStringList Abas_Direitos_Grupo() {
    // Built anew on each call, so the caption of screen 269 takes the current Termo_Profissional.
    return {"Orçamento de Vendas e Vendas Consolidadas (N.tela: 30)",
            "Compras (Entrada Estoque) (N.tela: 262)",
            "Devolução mercadorias / Entrada (N.tela: 258)",
            "Orçamento de O.S. (N.tela: 8)",
            "Ordem de Serviço - O.S. (N.tela: 6)",
            "Contatos (N.tela: 2)",
            "Cadastro de Produtos (N.tela: 18)",
            "Permissão telas de listagens",
            "Menu Principal",
            "Pgt. Comissão " + Termo_Profissional + " \"Serviço\" (N.tela: 269)",
            "Pgt. Comissão Vendedores (N.tela: 271)"};
}

QString Nome_Direito(const QString& caixa) {
    // Only a double underscore cuts: "sbNF__30" gives "sbNF" and "sp_rel_excel__" gives
    // "sp_rel_excel". A name without one is returned whole.
    const qsizetype cut = caixa.indexOf("__");
    return cut < 0 ? caixa : caixa.left(cut);
}

QHash<QString, bool> Le_Direitos_Grupo(db::Database& database, int grupo) {
    db::Transaction t(&database);
    db::Query q(&database, &t);
    q.setSQL("select DESCRICAO, TAG_TELA, STATUS from TBL_GRUPO_PERMISSAO\nwhere CHGRUPO = :cod_grupo");
    q.ParamByName("cod_grupo").setAsInteger(grupo);
    q.Open();
    // The same button occurs on several screens, so the name alone is not a key: "sbNF|30" and
    // "sbNF|258" are separate rights.
    QHash<QString, bool> gravados; // "name|screen"
    for (; !q.Eof(); q.Next()) {
        // Only the first letter counts, in either case. A row with an empty STATUS forbids, unlike
        // a missing row, which allows.
        const QString status = q.FieldByName("STATUS").AsString();
        gravados.insert(q.FieldByName("DESCRICAO").AsString() + "|" + q.FieldByName("TAG_TELA").AsString(),
                        status.startsWith('T', Qt::CaseInsensitive) ||
                            status.startsWith('Y', Qt::CaseInsensitive));
    }
    q.Close();
    t.Commit();
    QHash<QString, bool> direitos;
    // Goes by the list and not by the rows, so a stored row that matches no listed right is
    // ignored.
    for (const DireitoGrupo& d : Direitos_Grupo())
        direitos.insert(d.caixa, gravados.value(Nome_Direito(d.caixa) + "|" + QString::number(d.tela), true));
    return direitos;
}

void Grava_Direitos_Grupo(db::Database& database, int grupo, const QHash<QString, bool>& permitidos,
                          db::WriteKind tipo) {
    db::Transaction t(&database);
    db::Query q(&database, &t);
    // The matching clause makes a repeated save update the row with the same group, button and
    // screen instead of adding a second one.
    q.setSQL("update or insert into TBL_GRUPO_PERMISSAO (CHGRUPO, DESCRICAO, TAG_TELA, STATUS)\n"
             "values (:cod_grupo, :cod_descricao, :cod_tag, :status)\n"
             "matching (CHGRUPO, DESCRICAO, TAG_TELA)");
    // the group's button rights are kept with the group: written as the group is
    q.declareWrite(tipo);
    for (const DireitoGrupo& d : Direitos_Grupo()) {
        q.ParamByName("cod_grupo").setAsInteger(grupo);
        q.ParamByName("cod_descricao").setAsString(Nome_Direito(d.caixa));
        q.ParamByName("cod_tag").setAsInteger(d.tela);
        // A box absent from the hash is written as allowed, the same default as in reading. A
        // caller that passes only some boxes therefore grants all the others.
        q.ParamByName("status").setAsString(permitidos.value(d.caixa, true) ? "T" : "F");
        q.ExecSQL();
    }
    // A failure above leaves the transaction to be rolled back with t: no box is half saved.
    t.Commit();
}
