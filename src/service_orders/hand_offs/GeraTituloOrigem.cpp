/*
 * Offers four kinds of title for a list's current document through a popup menu, and opens the
 * matching editor. Each kind is described by one constant Definicao record, which supplies the
 * menu text, editor class, lookup query and question, so gera runs a single path with two extra
 * checks for slips. That path asks the callback for the document, looks for an existing title,
 * then fills an EditorRequest whose prepare callback adjusts the editor. Menu entries follow the
 * form registry: the constructor sets their state once and registers atualizaBotoes as the
 * watcher.
 */
#include "GeraTituloOrigem.h"

#include "EditorRequest.h"
#include "FormRegistry.h"
#include "GeralU.h"
#include "ModuloU.h"
#include "Query.h"
#include "TFormU.h"
#include "Transaction.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QStringList>
#include <QToolButton>

namespace {

// A cancelled slip stands for the document no more: the next one is made anew.
const QString kBoletos = "select CODIGO from TBL_BOLETO where CH_ORIGEM = :cod_chorigem and ORIGEM_GERAL = "
                         ":cod_origem and coalesce(CANCELADO, 'N') <> 'S' order by CODIGO";
const QString kRecibos = "select CODIGO from TBL_RECIBO where CH_ORIGEM = :cod_chorigem and ORIGEM_GERAL = "
                         ":cod_origem order by CODIGO";
const QString kDuplicatas = "select CODIGO from TBL_DUPLICATAS where CH_ORIGEM = :cod_chorigem and "
                            "ORIGEM_GERAL = :cod_origem and DUPLICATA_NOTAPROM = :tipo order by CODIGO";

// One kind of title as data. `sql` is a reference, so it must be bound to a string that outlives
// the record, as the constants above do; a temporary would leave it dangling.
struct Definicao {
    const char* legenda;
    const char* nome; // the menu entry's object name
    const char* classe;
    const QString& sql;
    const char* tipo; // DUPLICATA_NOTAPROM; empty for the other tables
    const char* pergunta;
    bool navegacaoDesabilitada;
};

// The records are function statics, built once and alive until the program ends, so callers may
// keep the returned reference. The last enumerator breaks out to the final return, which gives
// every path a value.
const Definicao& definicao(Gera_Titulo_Origem::Titulo t) {
    using T = Gera_Titulo_Origem::Titulo;
    static const Definicao boleto{
        "Gera Boleto", "MenuItem1", "TFCadBoleto",
        kBoletos,      "",          "Atenção! BOLETO já cadastrado, deseja visualizá-las?",
        false};
    static const Definicao recibo{"Gera Recibo",
                                  "GeraRecibo1",
                                  "TFCadRecibo",
                                  kRecibos,
                                  "",
                                  "Atenção! RECIBO já cadastrado, deseja visualizá-las?",
                                  false};
    // Trade bills and promissory notes share one table and one query; only `tipo`, "D" here and
    // "N" below, keeps them apart.
    static const Definicao duplicata{"Gera Duplicata",
                                     "GeraDuplicata1",
                                     "TFCadDuplicata",
                                     kDuplicatas,
                                     "D",
                                     "Atenção! Duplicata já cadastrada, deseja visualizá-las?",
                                     true};
    static const Definicao nota{"Gera Nota Promissória",
                                "GeraNotaPromissria1",
                                "TFCadNotapromissoria",
                                kDuplicatas,
                                "N",
                                "Atenção! Nota Promissória já cadastrada, deseja visualizá-las?",
                                true};
    switch (t) {
    case T::Boleto:
        return boleto;
    case T::Recibo:
        return recibo;
    case T::Duplicata:
        return duplicata;
    case T::NotaPromissoria:
        break;
    }
    return nota;
}

// The order is also the menu order, and it must match the array of action pointers in the
// constructor, which is walked with the same index.
constexpr Gera_Titulo_Origem::Titulo kTitulos[] = {
    Gera_Titulo_Origem::Titulo::Boleto, Gera_Titulo_Origem::Titulo::Recibo,
    Gera_Titulo_Origem::Titulo::Duplicata, Gera_Titulo_Origem::Titulo::NotaPromissoria};

// The first title of the document in the table of `d`; 0 when none.
int tituloExistente(const Definicao& d, const TituloOrigem& doc) {
    db::Transaction t(&Modulo->Conect);
    db::Query q(&Modulo->Conect, &t);
    q.setSQL(d.sql);
    q.ParamByName("cod_chorigem").setAsInteger(doc.chOrigem);
    q.ParamByName("cod_origem").setAsString(doc.origemGeral);
    // Only kDuplicatas contains :tipo, so the parameter is set just for records with a nonempty
    // type.
    if (*d.tipo) q.ParamByName("tipo").setAsString(QString::fromLatin1(d.tipo));
    q.Open();
    // The query sorts by CODIGO, so with titles 12 and 31 the result is 12.
    return q.IsEmpty() ? 0 : q.Fields(0).AsInteger();
}

// A slip needs a slip configuration.
bool semConfiguracaoBoleto() {
    db::Transaction t(&Modulo->Conect);
    db::Query q(&Modulo->Conect, &t);
    q.setSQL("select first 1 CODIGO from TBL_CONFBOLETO");
    q.Open();
    return q.IsEmpty();
}

// The refusal of a slip of the whole document while one of its installments is on a live slip; empty when
// none is. Checked again when the slip is written.
QString boletoDasParcelas(const TituloOrigem& doc) {
    // This lookup only reads, and read committed lets it see what other transactions have
    // committed by then.
    db::Transaction t(&Modulo->Conect, db::Isolation::ReadOnlyReadCommitted);
    db::Query q(&Modulo->Conect, &t);
    q.setSQL("select FRASE from BOLETO_DAS_PARCELAS(:ORIGEM, :DOC, null, 0)");
    q.ParamByName("ORIGEM").setAsString(doc.origemGeral);
    q.ParamByName("DOC").setAsInteger(doc.chOrigem);
    q.Open();
    return q.IsEmpty() ? QString() : q.Fields(0).AsString();
}

void desabilitaNavegacao(TForm* editor) {
    // An editor without a widget of this name is left as it is.
    if (auto* panel = editor->findChild<QWidget*>("PanelBtn1")) panel->setEnabled(false);
}

// The fields a new title is prefilled with.
void preenche(Gera_Titulo_Origem::Titulo titulo, const TituloOrigem& doc, TForm* editor) {
    using T = Gera_Titulo_Origem::Titulo;
    // setProperty takes the name as text: a name the editor does not declare becomes a dynamic
    // property without any error. These names must therefore stay in step with the editors' own
    // properties.
    auto set = [editor](const char* nome, const QVariant& v) { editor->setProperty(nome, v); };
    auto setData = [&set](const char* nome, const QDate& d) {
        if (d.isValid()) set(nome, d);
    };
    set("Cod_Cliente", doc.codCliente);
    set("Valor", QVariant::fromValue(doc.valor));
    set("Origem_Geral", doc.origemGeral);
    set("Ch_Origem", doc.chOrigem);
    // The four values above go to every kind; the cases add what is specific to one. The due date
    // comes from a different field of the document in each case.
    switch (titulo) {
    case T::Boleto:
        setData("Dt_Vencimento", doc.vencimentoBoleto);
        set("Descricao", doc.descricaoBoleto);
        set("Lista_Movimentos", QStringList());
        break;
    case T::Recibo:
        setData("Dt_Vencimento", doc.vencimentoRecibo);
        set("Origem", doc.origemRecibo);
        set("Num_Doc", doc.numDocRecibo);
        set("Tipo", QStringLiteral("R"));
        break;
    // Both kinds take the same fields, including the payment condition, which slips and receipts
    // do not get.
    case T::Duplicata:
    case T::NotaPromissoria:
        setData("Dt_Vencimento", doc.vencimentoDuplicata);
        set("Cod_CondPag", doc.codCondPag);
        break;
    }
}

} // namespace

Gera_Titulo_Origem::Gera_Titulo_Origem(QToolButton* botao, Documento atual, QWidget* parent)
    : QObject(parent), sb_rec_dup_boleto(botao), atual_(std::move(atual)) {
    PopupMenu_titulos = new QMenu(parent);
    PopupMenu_titulos->setObjectName("PopupMenu_titulos");
    // Entry i receives the action made for kTitulos[i]: index 2 is Titulo::Duplicata and fills
    // GeraDuplicata1. A new kind needs an element in both arrays and a higher loop limit.
    QAction** acoes[] = {&MenuItem1, &GeraRecibo1, &GeraDuplicata1, &GeraNotaPromissria1};
    for (int i = 0; i < 4; ++i) {
        const Titulo titulo = kTitulos[i];
        const Definicao& d = definicao(titulo);
        QAction* a = PopupMenu_titulos->addAction(QString::fromUtf8(d.legenda));
        a->setObjectName(d.nome);
        connect(a, &QAction::triggered, this,
                [this, titulo] { TForm::runGuarded([this, titulo] { gera(titulo); }); });
        *acoes[i] = a;
    }
    // popup() returns at once, unlike exec(); the choice arrives later through the action's
    // triggered signal.
    connect(sb_rec_dup_boleto, &QToolButton::clicked, this,
            [this] { PopupMenu_titulos->popup(QCursor::pos()); });
    // The actions must already exist here, since atualizaBotoes enables or disables each of them.
    atualizaBotoes();
    FormRegistry::watch(this, [this] { atualizaBotoes(); });
}

QString Gera_Titulo_Origem::classeEditor(Titulo titulo) {
    return QString::fromLatin1(definicao(titulo).classe);
}

QAction* Gera_Titulo_Origem::acao(Titulo titulo) const {
    switch (titulo) {
    case Titulo::Boleto:
        return MenuItem1;
    case Titulo::Recibo:
        return GeraRecibo1;
    case Titulo::Duplicata:
        return GeraDuplicata1;
    case Titulo::NotaPromissoria:
        break;
    }
    return GeraNotaPromissria1;
}

void Gera_Titulo_Origem::atualizaBotoes() {
    bool algum = false;
    for (Titulo t : kTitulos) {
        const bool registrado = FormRegistry::has(classeEditor(t));
        acao(t)->setEnabled(registrado);
        // One registered editor is enough to keep the button usable.
        algum = algum || registrado;
    }
    sb_rec_dup_boleto->setEnabled(algum);
}

void Gera_Titulo_Origem::gera(Titulo titulo) {
    const Definicao& d = definicao(titulo);
    const QString classe = QString::fromLatin1(d.classe);
    // Checked again although the menu entry is disabled in this case, because gera is public and
    // can be called without the menu.
    if (!FormRegistry::has(classe)) return;
    const std::optional<TituloOrigem> doc = atual_();
    if (!doc) return;

    // Placed before the lookup, so the configuration is required for showing an existing slip as
    // well as for making a new one.
    if (titulo == Titulo::Boleto && semConfiguracaoBoleto()) {
        Mensagem("Nenhuma configuração de boleto registrada, para configurar vá em (Sistema - Configura "
                 "Boleto)!!!",
                 MessageKind::Alerta);
        return;
    }
    EditorRequest request;
    const int existente = tituloExistente(d, *doc);
    if (existente > 0) {
        // Any answer but Sim ends here: while a title is found, this method does not go on to make
        // a second one.
        if (Confirma(QString::fromUtf8(d.pergunta)) != Answer::Sim) return;
        request.inclusao = false;
        request.key = existente;
    } else {
        // Asked only when a new slip would be made; showing an existing one does not depend on the
        // installments.
        if (titulo == Titulo::Boleto) {
            if (const QString recusa = boletoDasParcelas(*doc); !recusa.isEmpty()) {
                Mensagem(recusa, MessageKind::Alerta);
                return;
            }
        }
        request.inclusao = true;
    }
    const bool semNavegacao = d.navegacaoDesabilitada;
    const bool novo = existente == 0;
    // The document is captured by value, so the prefill uses the data read at the start even if
    // the list's current row changes. Navigation is disabled for new and existing titles alike,
    // but only a new one is prefilled; doing that to an existing title would replace its stored
    // values in the editor.
    request.prepare = [titulo, doc, semNavegacao, novo](TForm* editor) {
        if (semNavegacao) desabilitaNavegacao(editor);
        if (novo) preenche(titulo, *doc, editor);
    };
    // The list is not re-read afterwards.
    request.open(classe, TForm::Janela_De(sb_rec_dup_boleto));
}
