/*
 * Opens the receipt, title and slip editors filled in from an installment, and keeps the agenda
 * reminder tied to a movement. For a document, a lookup first finds one already made from the
 * installment; Abre_Documento then offers to open that one or starts a new one, filled by a
 * callback. Slips pass further checks before their editor opens, and several installments can
 * share one. The lookups run in short transactions of their own on the shared connection, while
 * the reminder functions work on the transaction the caller hands in.
 */
#include "MovDocumentos.h"

#include "AgendaU.h"
#include "CadAgendaU.h"
#include "Clock.h"
#include "EditorRequest.h"
#include "FormRegistry.h"
#include "GeralU.h"
#include "GlobaisU.h"
#include "ModuloU.h"
#include "Query.h"
#include "TFormU.h"
#include "Transaction.h"

#include <QDateTime>
#include <QTime>
#include <QWidget>

namespace mov_documentos {

namespace {

// CH_ORIGEM is matched together with ORIGEM_GERAL, so a receipt with the same origin number but
// another kind of origin is not taken for this one.
const QString kMovDocRecibos = "select CODIGO from TBL_RECIBO\n"
                               "WHERE CH_ORIGEM=:cod_chorigem and ORIGEM_GERAL=:cod_origem\n"
                               "order by CODIGO";
const QString kMovDocTitulos = "select CODIGO from TBL_DUPLICATAS\n"
                               "WHERE CH_ORIGEM=:cod_chorigem and ORIGEM_GERAL=:cod_origem and "
                               "DUPLICATA_NOTAPROM = :tipo\n"
                               "order by CODIGO";
// A cancelled slip is not offered: the installment gets a new one.
const QString kMovDocBoletos = "select B.CODIGO from TBL_ITENS_BOLETO I\n"
                               "join TBL_BOLETO B on B.CODIGO = I.CHBOLETO\n"
                               "where I.CHMOVIMENTO = :CodMov and coalesce(B.CANCELADO, 'N') <> 'S'\n"
                               "Order by B.DATA_DOC desc, B.CODIGO desc";
const QString kMovDocContaLembretes = "select count(cod_movimento) from TBL_AGENDA\n"
                                      "where cod_movimento=:contaagenda";
const QString kMovDocPrimeiroLembrete = "select first 1 COD_AGENDA from TBL_AGENDA\n"
                                        "Where COD_MOVIMENTO = :cod\norder by COD_AGENDA";
const QString kMovDocLocalLembrete = "update TBL_AGENDA set LOCAL = :LOCAL where COD_AGENDA = :COD_AGENDA";
// The alarm and the start share :INICIO, so they move together. ALARME and REALIZADO are reset
// too: a reminder already marked as done becomes pending again when its movement changes.
const QString kMovDocAlteraLembrete =
    "update TBL_AGENDA set DT_ALARME = :INICIO, DT_INICIO = :INICIO, ALARME = 'S', TIPO = 'Memorando',\n"
    "  CH_COD_USUARIO = :CH_COD_USUARIO, DT_CADASTRO = :DT_CADASTRO, REALIZADO = 'N',\n"
    "  CH_COD_CLIENTE = :CH_COD_CLIENTE, LOCAL = :LOCAL, DESCRICAO = :DESCRICAO, COD_MOVIMENTO = "
    ":COD_MOVIMENTO\n"
    "where COD_AGENDA = :COD_AGENDA";

// Gives the first column of the first row, so the order by in each statement decides which
// document wins. No row gives 0, which callers read as "none"; real codes must therefore be above
// zero.
int movDocPrimeiroCodigo(const QString& sql, const std::function<void(db::Query&)>& parametros) {
    db::Transaction t(&Modulo->Conect);
    db::Query q(&Modulo->Conect, &t);
    q.setSQL(sql);
    parametros(q);
    q.Open();
    return q.IsEmpty() ? 0 : q.Fields(0).AsInteger();
}

// The reminder starts at 07:00 on the due date itself. An invalid due date gives an invalid
// QDateTime.
QDateTime movDocInicioLembrete(const Lembrete_Movimento& m) {
    return QDateTime(m.vencimento, QTime(7, 0));
}

} // namespace

// Empty text means nothing stands in the way of a new slip; callers show any other text to the
// user as the refusal. Being read committed, it sees slips other stations have already committed.
QString Boleto_Do_Documento(int codMovimento) {
    db::Transaction t(&Modulo->Conect, db::Isolation::ReadOnlyReadCommitted);
    db::Query q(&Modulo->Conect, &t);
    q.setSQL("select FRASE from BOLETO_DA_PARCELA(:MOV, 0)");
    q.ParamByName("MOV").setAsInteger(codMovimento);
    q.Open();
    return q.IsEmpty() ? QString() : q.Fields(0).AsString();
}

int Recibo_Existente(int codMovimento) {
    return movDocPrimeiroCodigo(kMovDocRecibos, [codMovimento](db::Query& q) {
        q.ParamByName("cod_chorigem").setAsInteger(codMovimento);
        q.ParamByName("cod_origem").setAsString(kOrigemGeral);
    });
}

// Promissory notes and duplicatas share one table, so the type is part of the search: a note made
// from an installment does not stop a duplicata from being made for it.
int Titulo_Existente(int codMovimento, const QString& duplicataNotaProm) {
    return movDocPrimeiroCodigo(kMovDocTitulos, [&](db::Query& q) {
        q.ParamByName("cod_chorigem").setAsInteger(codMovimento);
        q.ParamByName("cod_origem").setAsString(kOrigemGeral);
        q.ParamByName("tipo").setAsString(duplicataNotaProm);
    });
}

// With several live slips the one with the latest DATA_DOC is returned, the higher code breaking a
// tie, unlike receipts and titles, where the lowest code wins.
int Boleto_Existente(int codMovimento) {
    return movDocPrimeiroCodigo(
        kMovDocBoletos, [codMovimento](db::Query& q) { q.ParamByName("CodMov").setAsInteger(codMovimento); });
}

bool Tem_Configuracao_Boleto() {
    // A count returns a row even for an empty table, so here the helper's "first code" is the
    // number of configurations.
    return movDocPrimeiroCodigo("select count(*) from TBL_CONFBOLETO", [](db::Query&) {}) > 0;
}

// Everything but "C" becomes "D", so an investment ("I") gets the same receipt type as an expense.
QString Tipo_Recibo(const QString& tipoDC) {
    return tipoDC == "C" ? QStringLiteral("R") : QStringLiteral("D");
}

// False means only that no editor is registered under `classe`; answering no to the question still
// returns true. `navegacao` 2 hides the navigation, 1 shows it but disables PanelBtn1, and other
// values leave it usable.
bool Abre_Documento(const QString& classe, int existente, const QString& pergunta,
                    const std::function<void(TForm*)>& preenche, int navegacao) {
    if (!FormRegistry::has(classe)) return false;
    EditorRequest request;
    if (existente > 0) {
        if (Confirma(pergunta) != Answer::Sim) return true;
        request.key = existente;
    } else {
        request.inclusao = true;
    }
    request.showNavigation = navegacao != 2;
    const bool novo = existente <= 0;
    // Filling is limited to new documents, so an existing one opens with its stored values instead
    // of being overwritten from the installment. The captures are copies and do not depend on this
    // call's locals.
    request.prepare = [preenche, navegacao, novo](TForm* editor) {
        if (navegacao == 1)
            if (auto* panel = editor->findChild<QWidget*>("PanelBtn1")) panel->setEnabled(false);
        if (novo && preenche) preenche(editor);
    };
    // the documents' editors have screens of their own: nothing to inherit from
    request.open(classe, nullptr);
    return true;
}

namespace {

void movDocVencimento(TForm* e, const QDate& d) {
    // An invalid date is not passed on, so the editor keeps whatever due date it has.
    if (d.isValid()) e->setProperty("Dt_Vencimento", d);
}

} // namespace

// Properties are set by name: a name the editor does not declare still compiles and only adds a
// dynamic property, so a rename there must be repeated here. Ch_Origem and Origem_Geral carry the
// same pair Recibo_Existente searches by. Installment 52 gives "Movimento 52" and "MOV-52".
void Gera_Recibo(const Parcela_Documento& p) {
    Abre_Documento("TFCadRecibo", Recibo_Existente(p.codigo), Msg_Recibo_Existe, [p](TForm* e) {
        const QString n = QString::number(p.codigo);
        e->setProperty("Origem", "Movimento " + n);
        e->setProperty("Num_Doc", "MOV-" + n);
        e->setProperty("Cod_Cliente", p.contato);
        e->setProperty("Valor", QVariant::fromValue(p.total));
        movDocVencimento(e, p.vencimento);
        e->setProperty("Ch_Origem", p.codigo);
        e->setProperty("Origem_Geral", kOrigemGeral);
        e->setProperty("Tipo", Tipo_Recibo(p.tipoDC));
    });
}

void Gera_Titulo(const Parcela_Documento& p, const QString& duplicataNotaProm) {
    if (p.tipoDC != "C") {
        Mensagem(Msg_Somente_Receita, MessageKind::Alerta);
        return;
    }
    // Only "N" selects the promissory note; any other value opens the duplicata editor, while the
    // lookup still searches for the value as passed.
    const bool nota = duplicataNotaProm == "N";
    Abre_Documento(
        nota ? "TFCadNotapromissoria" : "TFCadDuplicata", Titulo_Existente(p.codigo, duplicataNotaProm),
        nota ? Msg_Promissoria_Existe : Msg_Duplicata_Existe,
        [p](TForm* e) {
            e->setProperty("Origem_Geral", kOrigemGeral);
            e->setProperty("Ch_Origem", p.codigo);
            e->setProperty("Cod_Cliente", p.contato);
            e->setProperty("Valor", QVariant::fromValue(p.total));
            movDocVencimento(e, p.vencimento);
        },
        1);
}

// "code;value", the value with a decimal point whatever the locale.
QString Entrada_Boleto(const Parcela_Documento& p) {
    // Installment 812 worth 250,00 becomes "812;250.00".
    return QString::number(p.codigo) + ";" + p.total.toString(2).replace(',', '.');
}

// Passes 0 as the existing code, so a new slip is started without a question; callers must have
// looked for live slips first. `origem` fills the header, and `movimentos` holds the
// Entrada_Boleto entries the slip covers.
void Gera_Boleto_Lista(const Parcela_Documento& origem, const QStringList& movimentos) {
    Abre_Documento(
        kClasseBoleto, 0, {},
        [origem, movimentos](TForm* e) {
            e->setProperty("Cod_Cliente", origem.contato);
            movDocVencimento(e, origem.vencimento);
            e->setProperty("Valor", QVariant::fromValue(origem.total));
            e->setProperty("Ch_Origem", origem.codigo);
            e->setProperty("Origem_Geral", kOrigemGeral);
            e->setProperty("Lista_Movimentos", movimentos);
        },
        2);
}

void Gera_Boleto(const Parcela_Documento& p) {
    if (!FormRegistry::has(kClasseBoleto)) return;
    if (!Tem_Configuracao_Boleto()) {
        Mensagem(Msg_Sem_ConfBoleto, MessageKind::Alerta);
        return;
    }
    if (p.tipoDC != "C") {
        Mensagem(Msg_Boleto_Despesa, MessageKind::Alerta);
        return;
    }
    // The installment's own slip comes before the check on its document. If the user declines to
    // open it, the call ends there and no second slip is started.
    const int existente = Boleto_Existente(p.codigo);
    if (existente > 0) {
        Abre_Documento(kClasseBoleto, existente, Msg_Boleto_Existe, {}, 2);
        return;
    }
    // checked again when the slip is written
    if (const QString recusa = Boleto_Do_Documento(p.codigo); !recusa.isEmpty()) {
        Mensagem(recusa, MessageKind::Alerta);
        return;
    }
    Gera_Boleto_Lista(p, {Entrada_Boleto(p)});
}

// Sorts the installments into those with a slip of their own, those refused because of their
// document and those free, and only the free ones go on. One installment that is not a receivable
// refuses the whole selection before any sorting.
void Gera_Boleto_Agrupado(const QList<Parcela_Documento>& parcelas) {
    if (parcelas.isEmpty() || !FormRegistry::has(kClasseBoleto)) return;
    if (!Tem_Configuracao_Boleto()) {
        Mensagem(Msg_Sem_ConfBoleto, MessageKind::Alerta);
        return;
    }
    // a slip is only for receivables, grouped or not
    for (const auto& p : parcelas)
        if (p.tipoDC != "C") {
            Mensagem(Msg_Boleto_Despesa, MessageKind::Alerta);
            return;
        }
    // An installment already on a slip stays out of the new one; the user is told which.
    QList<Parcela_Documento> livres;
    QStringList comBoleto;
    QStringList doDocumento;
    for (const auto& p : parcelas) {
        const int boleto = Boleto_Existente(p.codigo);
        if (boleto > 0)
            comBoleto << QString::number(p.codigo) + " (boleto nº " + QString::number(boleto) + ")";
        else if (const QString recusa = Boleto_Do_Documento(p.codigo); !recusa.isEmpty())
            doDocumento << recusa;
        else
            livres << p;
    }
    // an installment whose whole document is on a live slip stays out too
    if (!doDocumento.isEmpty()) {
        Mensagem(doDocumento.join("\n"), MessageKind::Alerta);
        // When some installments have slips of their own, the next message must still be shown, so
        // the call goes on and ends after that one if none is free.
        if (livres.isEmpty() && comBoleto.isEmpty()) return;
    }
    if (!comBoleto.isEmpty()) {
        Mensagem(Msg_Movimentos_Com_Boleto + comBoleto.join(", ") +
                     (livres.isEmpty() ? "." : ".\nEles ficam fora do novo boleto."),
                 MessageKind::Alerta);
        if (livres.isEmpty()) return;
    }
    // A single free installment needs no grouping question: with three selected and two already on
    // slips, the third goes straight to the editor.
    if (livres.size() == 1) {
        Gera_Boleto_Lista(livres.first(), {Entrada_Boleto(livres.first())});
        return;
    }
    if (Confirma("Tem certeza que deseja agrupar " + QString::number(livres.size()) +
                 " movimentos em um único boleto?") != Answer::Sim)
        return;
    QStringList entradas;
    for (const auto& p : livres)
        entradas << Entrada_Boleto(p);
    // Client, due date, value and origin in the header come from the last free installment in list
    // order; the others reach the editor only through `entradas`.
    Gera_Boleto_Lista(livres.last(), entradas);
}

QString Local_Lembrete(const Lembrete_Movimento& m) {
    return m.historico + " / Movimento de número: " + QString::number(m.codMovimento) + ".";
}

// A type other than "C", "D" or "I" leaves the type blank in the text. `totalTexto` goes in as
// given, so the caller formats the amount.
QString Descricao_Lembrete(const Lembrete_Movimento& m) {
    QString tipo;
    if (m.tipoDC == "C")
        tipo = "Receita";
    else if (m.tipoDC == "D")
        tipo = "Despesa";
    else if (m.tipoDC == "I")
        tipo = "Investimento";
    return m.historico + "\nTipo de movimento - " + tipo + ".\nNo valor de " + m.totalTexto +
           " R$.\nMovimento de número: " + QString::number(m.codMovimento) + ".";
}

int Conta_Lembretes(db::Transaction& t, int codMovimento) {
    db::Query q(&Modulo->Conect, &t);
    q.setSQL(kMovDocContaLembretes);
    q.ParamByName("contaagenda").setAsInteger(codMovimento);
    q.Open();
    return q.Fields(0).AsInteger();
}

// Works in two steps: Agenda_Origem makes the appointment and returns its code, then the update
// adds LOCAL to that same row.
int Cria_Lembrete(db::Transaction& t, const Lembrete_Movimento& m) {
    Lembrete l;
    l.origem = kOrigemAgenda;
    l.chOrigem = m.codMovimento;
    l.cliente = m.contato;
    l.codMovimento = m.codMovimento;
    l.descricao = Descricao_Lembrete(m);
    l.inicio = movDocInicioLembrete(m);
    const int codigo = Agenda_Origem(t, l);
    db::Query q(&Modulo->Conect, &t);
    q.setSQL(kMovDocLocalLembrete);
    // the appointment just made, completed
    q.declareWrite(db::WriteKind::Insert, TFCadAgenda::Spec().screen);
    q.ParamByName("LOCAL").setAsString(Local_Lembrete(m));
    q.ParamByName("COD_AGENDA").setAsInteger(codigo);
    q.ExecSQL();
    // Commits everything done so far on the caller's transaction, not just the reminder, and keeps
    // it open for further use. After this the caller can no longer roll those changes back.
    t.CommitRetaining();
    return codigo;
}

// Rewrites the movement's reminder with the lowest COD_AGENDA and leaves any others alone; 0 means
// there was none and nothing was written. Unlike Cria_Lembrete it does not commit, so the change
// lasts only if the caller commits.
int Altera_Lembrete(db::Transaction& t, const Lembrete_Movimento& m) {
    db::Query primeiro(&Modulo->Conect, &t);
    primeiro.setSQL(kMovDocPrimeiroLembrete);
    primeiro.ParamByName("cod").setAsInteger(m.codMovimento);
    primeiro.Open();
    if (primeiro.IsEmpty()) return 0;
    const int codigo = primeiro.Fields(0).AsInteger();
    primeiro.Close();
    db::Query q(&Modulo->Conect, &t);
    q.setSQL(kMovDocAlteraLembrete);
    q.declareWrite(db::WriteKind::Modify, TFCadAgenda::Spec().screen);
    q.ParamByName("INICIO").setAsDateTime(movDocInicioLembrete(m));
    // The reminder passes to Cod_Usuario, whoever it belonged to before, and its registration time
    // is renewed as well.
    q.ParamByName("CH_COD_USUARIO").setAsInteger(Cod_Usuario);
    q.ParamByName("DT_CADASTRO").setAsDateTime(os::Clock::now());
    q.ParamByName("CH_COD_CLIENTE").setValue(m.contato);
    q.ParamByName("LOCAL").setAsString(Local_Lembrete(m));
    q.ParamByName("DESCRICAO").setAsString(Descricao_Lembrete(m));
    q.ParamByName("COD_MOVIMENTO").setAsInteger(m.codMovimento);
    q.ParamByName("COD_AGENDA").setAsInteger(codigo);
    q.ExecSQL();
    return codigo;
}

} // namespace mov_documentos
