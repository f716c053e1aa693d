/*
 * Fills a window with the open items of one day, split into sections that each have their own
 * query, title bar and grid. The constructor gives each section its query before building its
 * widgets; FormShow then picks the starting day, and Mostra_Dia stores it and has abreSecao bind
 * and open each query. The button handlers open an editor for their section and read that section
 * again afterwards. The enum Secao also indexes the section array, the titles and the object
 * names, so its order must match theirs. The queries share the form's transaction, ibtPrincipal.
 */
#include "Ltdetalhes_calenU.h"

#include "AgendaU.h"
#include "CalendarioU.h"
#include "DbGrid.h"
#include "EditorRequest.h"
#include "Field.h"
#include "FormRegistry.h"
#include "GeralU.h"
#include "ModuloU.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Shared head of the payable and receivable queries. It ends in a space because a "where" text is
// appended directly. The inner join drops movements whose contact has no row in TBL_CLIENTE.
const char* const kMovimento =
    "SELECT M.CH_COD_CONTATO, M.COD_MOVIMENTO, M.CH_COD_CONTA_FIN, M.NUM_DOC, C.NOME, M.DT_FATURAMENTO, "
    "M.DT_VENCIMENTO, M.BAIXA, M.CUSTODIA, M.VALOR_TOTAL, M.TIPO_DC, M.HISTORICO, M.PARCELA, M.DT_BAIXA, "
    "M.EXCLUSAO, M.DT_EXCLUSAO, M.CH_COD_USUARIO_EXCLUSAO, M.DT_CADASTRO FROM TBL_MOVIMENTO M INNER JOIN "
    "TBL_CLIENTE C ON C.CODIGO=M.CH_COD_CONTATO ";
const char* const kPagarLtdetalhes_calen =
    "where M.EXCLUSAO='N' AND M.BAIXA='N' AND M.TIPO_DC='D' and M.DT_VENCIMENTO=:dt_venc "
    "order by M.DT_CADASTRO DESC";
const char* const kReceberLtdetalhes_calen = "where M.EXCLUSAO='N' AND M.BAIXA='N' and M.TIPO_DC='C' and "
                                             "M.DT_VENCIMENTO=:dt_venc order by M.DT_CADASTRO DESC";
// An empty DATA_RETORNO is what marks a revision as still open; once that date is filled the row
// leaves the section.
const char* const kRevisaoLtdetalhes_calen =
    "SELECT A.CODIGO, A.DATA_ABERTURA, A.DATA_RETORNAR, A.DATA_RETORNO, A.DESCRICAO FROM "
    "TBL_AGREVISAO A Where A.DATA_RETORNAR=:dt_venc and A.Data_Retorno is Null "
    "order by A.Data_Retornar";
// DT_INICIO holds a time as well as a date, so the day is a half-open range: for 5 March it runs
// from 5 March 00:00 up to, but not including, 6 March 00:00. The left join keeps appointments
// that have no client.
const char* const kAgenda =
    "SELECT A.*, C.NOME AS CLIENTE, C.CONTATO, C.FONE1, C.FONE2, U.NOME AS USUARIO FROM TBL_AGENDA A INNER "
    "JOIN TBL_USUARIO U ON U.CODIGO=A.CH_COD_USUARIO LEFT JOIN TBL_CLIENTE C ON C.CODIGO=A.CH_COD_CLIENTE "
    "WHERE  A.DT_INICIO >= :dt_venc  AND A.DT_INICIO < :dt_venc_f AND A.ALARME='S' AND A.REALIZADO='N' "
    "ORDER BY A.DT_INICIO DESC";

// Indexed by Secao, so the texts must stay in the order of the enum. Each ends in a space because
// Mostra_Dia appends the long date.
const char* const kTitulos[] = {"Contas à Pagar em Aberto para ", "Contas à Receber em Aberto para ",
                                "Agendamento de Revisões em Aberto para ",
                                "Compromissos Pendentes em Aberto para "};
const char* const kMovimentoClasse = "TFCadMovimento";

// Document and contact narrower than their fields, so that the due date, value and history show at the
// window's opening size.
const QList<ui::GridColumn> kColunasMovimento{
    {"COD_MOVIMENTO", "Código"},     {"NUM_DOC", "N.Doc.", 10, {}, {}}, {"PARCELA", "Parc."},
    {"NOME", "Contato", 20, {}, {}}, {"DT_FATURAMENTO", "Dt. Fat."},    {"DT_VENCIMENTO", "Dt. Venc."},
    {"VALOR_TOTAL", "Valor"},        {"HISTORICO", "Histórico"}};

// SP_CustomBase serves as the "no icon" value: such a button shows its text, while one with an
// icon carries the text as its tooltip.
QToolButton* botaoLtdetalhes_calen(QWidget* parent, const QString& texto,
                                   QStyle::StandardPixmap icone = QStyle::SP_CustomBase) {
    auto* b = new QToolButton(parent);
    if (icone != QStyle::SP_CustomBase) {
        b->setIcon(parent->style()->standardIcon(icone));
        b->setToolTip(texto);
    } else {
        b->setText(texto);
    }
    b->setAutoRaise(true);
    return b;
}

// Runs as the editor's prepare step. A button that the editor does not have is skipped.
void escondeBotoesAgenda(TForm* editor) {
    for (const char* nome : {"spIncluir", "spExcluir"})
        if (auto* w = editor->findChild<QWidget*>(nome)) w->hide();
}

} // namespace

// RDB$DATABASE is Firebird's one-row system table, so the base list gets a valid select with a
// CODIGO column without reading any business table.
ListSpec Lista_Sem_Linhas(const QString& caption, int screen) {
    ListSpec s;
    s.caption = caption;
    s.screen = screen;
    s.query.select = "0 AS CODIGO";
    s.query.from = "RDB$DATABASE";
    s.filterBar = false;
    return s;
}

// Call it before adding the window's own content, since it hides each widget that is in the layout
// at that moment. Items that are not widgets, such as nested layouts, are passed over. The cast is
// unchecked and needs the base form's top layout to be a QVBoxLayout.
QVBoxLayout* Esconde_Lista(TFLtModelo* form) {
    auto* base = static_cast<QVBoxLayout*>(form->layout());
    for (int i = 0; i < base->count(); ++i)
        if (QWidget* w = base->itemAt(i)->widget()) w->hide();
    return base;
}

const ListSpec& TFLtdetalhes_calen::Spec() {
    static const ListSpec spec = Lista_Sem_Linhas("Itens em Aberto", 234);
    return spec;
}

TFLtdetalhes_calen::TFLtdetalhes_calen()
    : TFLtModelo(Spec()), qryPagar(&Modulo->Conect, &ibtPrincipal),
      qryReceber(&Modulo->Conect, &ibtPrincipal), qryRevisao(&Modulo->Conect, &ibtPrincipal),
      qryAgenda(&Modulo->Conect, &ibtPrincipal) {
    QVBoxLayout* base = Esconde_Lista(this);

    // The queries must have their SQL and be entered in Secoes before montaSecao runs, because it
    // hands the pointer to the grid and copies it into the navigation handlers.
    qryPagar.setSQL(QString::fromUtf8(kMovimento) + kPagarLtdetalhes_calen);
    qryReceber.setSQL(QString::fromUtf8(kMovimento) + kReceberLtdetalhes_calen);
    qryRevisao.setSQL(kRevisaoLtdetalhes_calen);
    qryAgenda.setSQL(kAgenda);
    Secoes[Pagar].qry = &qryPagar;
    Secoes[Receber].qry = &qryReceber;
    Secoes[Revisao].qry = &qryRevisao;
    Secoes[Compromisso].qry = &qryAgenda;

    auto* corpo = new QWidget(this);
    auto* v = new QVBoxLayout(corpo);
    v->setContentsMargins(2, 2, 2, 2);
    montaSecao(Pagar, corpo, Qt::red);
    montaSecao(Receber, corpo, Qt::blue);
    montaSecao(Revisao, corpo, QColor(0x99, 0xB4, 0xD1));
    montaSecao(Compromisso, corpo, QColor(0, 128, 128));
    base->addWidget(corpo, 1);

    Secoes[Pagar].grid->setStyleSheet("color: red;");
    for (Secao s : {Pagar, Receber}) {
        // Prepared ahead of the first Open so that the field VALOR_TOTAL can be looked up here and
        // given its display format.
        Secoes[s].qry->Prepare();
        Secoes[s].qry->FieldByName("VALOR_TOTAL").DisplayFormat = "#0.00";
        Secoes[s].grid->setColumns(kColunasMovimento);
    }
    Secoes[Revisao].grid->setColumns({{"DATA_ABERTURA", "Dt. Abert."},
                                      {"DESCRICAO", "Descrição"},
                                      {"DATA_RETORNAR", "Dt. Retornar"},
                                      {"DATA_RETORNO", "Dt. Retorno"}});
    Secoes[Compromisso].grid->setColumns({{"DT_INICIO", "Dt. e Hora Inicial"},
                                          {"CLIENTE", "Cliente"},
                                          {"CONTATO", "Contato"},
                                          {"FONE1", "Fone 1"},
                                          {"FONE2", "Fone 2"},
                                          {"ALARME", "Alarme"}});
}

// Builds one section and stores its widgets in Secoes[secao]. The parent must already have a
// layout, as the finished box is added to it at the end.
void TFLtdetalhes_calen::montaSecao(Secao secao, QWidget* parent, const QColor& cor) {
    SecaoDia& s = Secoes[secao];
    static const char* const nomes[] = {"Pagar", "Receber", "Revisao", "Agenda"};
    const QString nome = nomes[secao];
    auto* caixa = new QWidget(parent);
    auto* v = new QVBoxLayout(caixa);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    s.barra = new QFrame(caixa);
    s.barra->setObjectName("pn" + nome);
    s.barra->setAutoFillBackground(true);
    // Lightness is the mean of the largest and smallest colour component: red gives 0.5 and gets
    // white text, while the light blue 99B4D1 gives (209 + 153) / 2 / 255, about 0.71, and gets
    // black.
    QPalette pal = s.barra->palette();
    pal.setColor(QPalette::Window, cor);
    // White on the strong colours, black on a light one, where white would not read.
    pal.setColor(QPalette::WindowText, cor.lightnessF() > 0.6 ? Qt::black : Qt::white);
    s.barra->setPalette(pal);
    auto* h = new QHBoxLayout(s.barra);
    h->setContentsMargins(4, 2, 4, 2);
    s.titulo = new QLabel(s.barra);
    s.titulo->setObjectName("lb" + nome);
    QFont fonte = s.titulo->font();
    fonte.setBold(true);
    s.titulo->setFont(fonte);
    h->addWidget(s.titulo, 1);
    s.primeiro = botaoLtdetalhes_calen(s.barra, "Primeiro", QStyle::SP_MediaSkipBackward);
    s.anterior = botaoLtdetalhes_calen(s.barra, "Anterior", QStyle::SP_MediaSeekBackward);
    s.proximo = botaoLtdetalhes_calen(s.barra, "Próximo", QStyle::SP_MediaSeekForward);
    s.ultimo = botaoLtdetalhes_calen(s.barra, "Último", QStyle::SP_MediaSkipForward);
    s.incluir = botaoLtdetalhes_calen(s.barra, "Incluir");
    s.alterar = botaoLtdetalhes_calen(s.barra, "Alterar");
    s.incluir->setObjectName("spIncluir" + nome);
    s.alterar->setObjectName("spAlterar" + nome);
    for (QToolButton* b : {s.primeiro, s.anterior, s.proximo, s.ultimo, s.incluir, s.alterar})
        h->addWidget(b);
    v->addWidget(s.barra);
    s.grid = new ui::DbGrid(caixa);
    s.grid->setObjectName("grid" + nome);
    s.grid->setQuery(s.qry);
    v->addWidget(s.grid, 1);
    parent->layout()->addWidget(caixa);

    // The handlers run long after this method returns, so they copy the query pointer and the
    // section number instead of referring to locals.
    db::Query* q = s.qry;
    auto guarded = [](const std::function<void()>& f) { return [f] { runGuarded(f); }; };
    connect(s.primeiro, &QToolButton::clicked, this, guarded([q] { q->First(); }));
    connect(s.anterior, &QToolButton::clicked, this, guarded([q] { q->Prior(); }));
    connect(s.proximo, &QToolButton::clicked, this, guarded([q] { q->Next(); }));
    connect(s.ultimo, &QToolButton::clicked, this, guarded([q] { q->Last(); }));
    connect(s.incluir, &QToolButton::clicked, this, guarded([this, secao] { IncluirClick(secao); }));
    connect(s.alterar, &QToolButton::clicked, this, guarded([this, secao] { AlterarClick(secao); }));
    connect(s.grid, &ui::DbGrid::rowDoubleClicked, this, guarded([this, secao] { AlterarClick(secao); }));
}

// Without the viewing right it stops before any section query is opened. The movement buttons
// depend on the editor class being registered, because payables and receivables are both edited
// through it.
void TFLtdetalhes_calen::FormShow() {
    TFLtModelo::FormShow();
    if (!Perm_Visualiza) return;
    const bool movimento = FormRegistry::has(kMovimentoClasse);
    for (Secao s : {Pagar, Receber}) {
        Secoes[s].incluir->setEnabled(movimento);
        Secoes[s].alterar->setEnabled(movimento);
    }
    runGuarded([this] { Mostra_Dia(Dia_Calendario); });
}

bool TFLtdetalhes_calen::FormKeyDown(QKeyEvent*) {
    return false; // the base list's keys act on its hidden grid
}

void TFLtdetalhes_calen::Mostra_Dia(const QDate& dia) {
    // Must be set before the loop, since abreSecao takes the day from dia_. Data_Calendario is
    // shared outside this class and is kept in step with it.
    dia_ = dia;
    Data_Calendario = dia;
    const QString longa = QLocale().toString(dia, QLocale::LongFormat);
    for (Secao s : {Pagar, Receber, Revisao, Compromisso}) {
        Secoes[s].titulo->setText(QString::fromUtf8(kTitulos[s]) + longa);
        abreSecao(s);
    }
}

// Closes and reopens the query so that it runs again with the current day. The row that was
// selected is not restored, so a caller that wants one must locate it afterwards.
void TFLtdetalhes_calen::abreSecao(Secao secao) {
    db::Query& q = *Secoes[secao].qry;
    q.Close();
    // Only the appointment query has the second parameter, the start of the following day; the
    // others compare a plain date for equality.
    if (secao == Compromisso) {
        q.ParamByName("dt_venc").setAsDateTime(QDateTime(dia_, QTime(0, 0)));
        q.ParamByName("dt_venc_f").setAsDateTime(QDateTime(dia_.addDays(1), QTime(0, 0)));
    } else {
        q.ParamByName("dt_venc").setAsDate(dia_);
    }
    q.Open();
}

void TFLtdetalhes_calen::IncluirClick(Secao secao) {
    Data_Calendario = dia_;
    EditorRequest request;
    request.inclusao = true;
    request.showNavigation = false;
    switch (secao) {
    case Pagar:
    case Receber: {
        const QDate dia = dia_;
        // The lambda captures copies, so the editor gets the day as it was at the click. Origem
        // tells it which side is being added: 5 from payables, 6 from receivables.
        request.prepare = [secao, dia](TForm* e) {
            e->setProperty("Origem", secao == Pagar ? 5 : 6);
            e->setProperty("Data_Calendario", dia);
        };
        request.open(kMovimentoClasse, this);
        break;
    }
    case Revisao: {
        const QDate dia = dia_;
        request.prepare = [dia](TForm* e) {
            e->setProperty("Revisao_Calendario", 1);
            e->setProperty("Data_Calendario", dia);
        };
        request.open("TFCadAgRevisao2", this);
        break;
    }
    case Compromisso:
        Lembrete_Rapido();
        // Returns instead of breaking because Lembrete_Rapido reads the section again itself and
        // then selects the new row, a position that another abreSecao would lose.
        return;
    }
    abreSecao(secao);
}

void TFLtdetalhes_calen::AlterarClick(Secao secao) {
    db::Query& q = *Secoes[secao].qry;
    // The query is inactive if the day was never loaded, for instance without the viewing right.
    // Checking this first keeps the key from being read where there is no current row.
    if (!q.Active() || q.IsEmpty()) {
        Mensagem("Não há registros a serem alterados!", MessageKind::Informacao);
        return;
    }
    Data_Calendario = dia_;
    EditorRequest request;
    request.showNavigation = false;
    switch (secao) {
    case Pagar:
    case Receber:
        request.key = q.FieldByName("COD_MOVIMENTO").Value();
        request.open(kMovimentoClasse, this);
        break;
    case Revisao:
        request.key = q.FieldByName("CODIGO").Value();
        request.open("TFCadAgRevisao2", this);
        break;
    case Compromisso:
        request.key = q.FieldByName("COD_AGENDA").Value();
        // Only appointments can be paged through inside the editor; it walks the section's own
        // query by COD_AGENDA.
        request.navigationRows = &qryAgenda;
        request.navigationKeyColumn = "COD_AGENDA";
        request.showNavigation = true;
        request.prepare = escondeBotoesAgenda;
        request.open("TFCadAgenda", this);
        break;
    }
    // An item that was settled or moved to another day no longer meets the query's conditions and
    // drops out of the section here.
    abreSecao(secao);
}

// The reminder is written to TBL_AGENDA first, so that the editor has a row to open, and is
// deleted again if the user does not save.
void TFLtdetalhes_calen::Lembrete_Rapido() {
    abreSecao(Compromisso);
    Lembrete lembrete;
    lembrete.origem = 1;
    lembrete.tipo = "Lembrete";
    lembrete.descricao = Descricao_Origem(1, 0);
    // Midnight is the inclusive lower bound of the appointment query, so the reminder falls within
    // the section of this day.
    lembrete.inicio = QDateTime(dia_, QTime(0, 0));
    const int codigo = Agenda_Origem(ibtPrincipal, lembrete);
    bool gravado = false;
    Abre_Lembrete(codigo, &gravado);
    if (!gravado) {
        // Closed without saving: the reminder is not kept.
        db::Query apaga(&Modulo->Conect, &ibtPrincipal);
        apaga.setSQL("DELETE FROM TBL_AGENDA WHERE COD_AGENDA = :COD_AGENDA");
        apaga.ParamByName("COD_AGENDA").setAsInteger(codigo);
        apaga.ExecSQL();
        // Makes the deletion permanent but keeps the transaction context, which the section
        // queries also use.
        ibtPrincipal.CommitRetaining();
    }
    abreSecao(Compromisso);
    // Done after the section is read again, because reopening the query loses the position.
    if (gravado) qryAgenda.Locate("COD_AGENDA", codigo);
}
