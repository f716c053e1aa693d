/*
 * Lists the appointments with their state drawn as pictures, and serves both the menu and the
 * alarm check. Opened from the menu, it has no fixed condition and keeps its filter panels. For
 * the alarm check, Filtra_Alarmes supplies a condition, either before the first show or while the
 * list is already up, and aplicaAlarmes then limits the list to it and hides the panels. Whether
 * filtroAlarmes_ holds a value is what tells the two uses apart.
 */
#include "LtAgendaU.h"

#include "DbGrid.h"
#include "FormRegistry.h"
#include "GeralU.h"
#include "TFormU.h"

#include <QBoxLayout>
#include <QPainter>

namespace {

const char* const kRealizado = "A.REALIZADO='S'";
const char* const kNaoRealizado = "A.REALIZADO='N'";

// Draws a picture 1 pixel below the cell's top, `left` pixels from its left edge.
ui::DbGrid::CellPainter picturePainter(int left) {
    return [left](QPainter* p, const QRect& r, const QString& text) {
        const QString v = text.trimmed();
        // Anything other than S or N, such as an empty value, draws no picture.
        if (v != "S" && v != "N") return true;
        p->drawPixmap(r.left() + left, r.top() + 1, TFLtAgenda::Figura(v == "S"));
        return true;
    };
}

} // namespace

const ListSpec& TFLtAgenda::Spec() {
    // Built on the first call and then shared; the base class receives a reference to this one
    // object.
    static const ListSpec spec = [] {
        ListSpec s;
        s.caption = "Listagem de Compromissos";
        s.screen = 113;
        // Shown columns first, in the grid's order.
        s.query.select =
            "A.COD_AGENDA, A.DT_INICIO, A.REALIZADO, A.ALARME, C.NOME AS CLIENTE, A.ASSUNTO, "
            "A.LOCAL, A.DESCRICAO, A.DETALHES_REALIZADO, C.CONTATO, C.FONE1, C.FONE2, "
            "A.CH_COD_CLIENTE, A.CH_COD_USUARIO, A.DT_CADASTRO, A.DT_FIM, A.TEMPO_AVISO, A.TIPO, "
            "A.DT_ALARME, U.NOME AS USUARIO";
        // An appointment without a contact is still listed because of the left join, while the
        // inner join requires its user to exist.
        s.query.from = "TBL_AGENDA  A\nINNER JOIN TBL_USUARIO U ON (U.CODIGO=A.CH_COD_USUARIO)\n"
                       "LEFT JOIN TBL_CLIENTE C ON (C.CODIGO=A.CH_COD_CLIENTE)";
        s.query.orderBy = "A.COD_AGENDA desc";
        s.table = "TBL_AGENDA";
        s.key = "COD_AGENDA";
        s.generator = "GEN_COD_AGENDA";
        // CLIENTE is only an alias in the select, and a WHERE clause cannot use an alias, so its
        // entry also names the real column C.NOME.
        s.columns = {{"COD_AGENDA", "Código", SearchKind::WholeNumber, 8},
                     {"DT_INICIO", "Começa", SearchKind::Date, 16},
                     {"REALIZADO", "Realizado", SearchKind::Text, 8},
                     {"ALARME", "Alarme", SearchKind::Text, 6},
                     {"CLIENTE", "Nome", SearchKind::Text, 30, "C.NOME"},
                     {"ASSUNTO", "Assunto", SearchKind::Text, 30},
                     {"LOCAL", "Local", SearchKind::Text, 20},
                     {"DESCRICAO", "Detalhes Assunto", SearchKind::Text, 30},
                     {"DETALHES_REALIZADO", "Detalhes Compromisso Realizado", SearchKind::Text, 30},
                     {"CONTATO", "Contato", SearchKind::Text, 15},
                     {"FONE1", "Fone 1", SearchKind::Text, 12},
                     {"FONE2", "Fone 2", SearchKind::Text, 12},
                     {"TIPO", "Tipo de Lembrete"},
                     {"DT_FIM", "Termina"},
                     {"DT_ALARME", "Alerta"}};
        s.deleteSql = "delete from TBL_AGENDA\nwhere\n  COD_AGENDA = :OLD_COD_AGENDA";
        s.editorClass = "TFCadAgenda";
        return s;
    }();
    return spec;
}

TFLtAgenda::TFLtAgenda() : TFLtModelo(Spec()) {
    // These fields are still fetched with each row; they are only kept out of the grid.
    for (const char* campo : {"CH_COD_CLIENTE", "CH_COD_USUARIO", "TEMPO_AVISO", "DT_CADASTRO", "USUARIO",
                              "TIPO", "DT_FIM", "DT_ALARME"})
        field(campo).Visible = false;
    for (const char* campo : {"REALIZADO", "ALARME"})
        field(campo).Alignment = Qt::AlignCenter;

    Monta_Selecao({{"Todas", QString()}, {"Realizado", kRealizado}, {"Não Realizado", kNaoRealizado}},
                  {{"Realizado", Cor3DClara(), Qt::blue, 1}, {"Não Realizado", Qt::white, Qt::red, 2}});
    // Uses the same colour as the "Realizado" entry of the legend above, so the two have to change
    // together.
    Cores_Linhas("REALIZADO", {{"S", Cor3DClara()}});
    Grid1->setCellPainter("ALARME", picturePainter(12));
    Grid1->setCellPainter("REALIZADO", picturePainter(17));

    spConfAgenda = new QToolButton(Panel_Utilitarios);
    spConfAgenda->setObjectName("spConfAgenda");
    spConfAgenda->setText("Conf. Agenda");
    // Clicking the button leaves the keyboard focus where it was.
    spConfAgenda->setFocusPolicy(Qt::NoFocus);
    Panel_Utilitarios->layout()->addWidget(spConfAgenda);
    connect(spConfAgenda, &QToolButton::clicked, this,
            [this] { runGuarded([this] { spConfAgendaClick(); }); });
}

QPixmap TFLtAgenda::Figura(bool sim) {
    // The line ends lie between 2 and 12 and the pen is 3 wide, so the strokes reach at most 0.5
    // to 13.5 and are not cut off by the 14-pixel picture.
    QPixmap pm(14, 14);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(sim ? QColor(0, 150, 0) : QColor(200, 0, 0), 3));
    if (sim) {
        p.drawLine(QPointF(2, 7), QPointF(6, 11));
        p.drawLine(QPointF(6, 11), QPointF(12, 3));
    } else {
        p.drawLine(QPointF(3, 3), QPointF(11, 11));
        p.drawLine(QPointF(11, 3), QPointF(3, 11));
    }
    return pm;
}

void TFLtAgenda::FormShow() {
    // Once: later show events (the base maximising the window, a restore) keep the selection's condition.
    if (mostrada_) {
        TFLtModelo::FormShow();
        return;
    }
    // Set before the base call below, so a show event raised during that call already takes the
    // short path.
    mostrada_ = true;
    // From the menu every user's appointments show; the alarm check brings its own condition.
    Filtro_Fixo = filtroAlarmes_.value_or(QString());
    TFLtModelo::FormShow();
    // Comes after the base has shown the form, since this step resets the filters and hides the
    // panels.
    if (filtroAlarmes_) aplicaAlarmes();
}

// Before the first show the condition is only remembered, and FormShow applies it; afterwards it
// takes effect at once. An empty string still counts as a condition given, so the panels are
// hidden then too.
void TFLtAgenda::Filtra_Alarmes(const QString& filtroFixo) {
    filtroAlarmes_ = filtroFixo;
    if (mostrada_) aplicaAlarmes();
}

void TFLtAgenda::aplicaAlarmes() {
    // Needs filtroAlarmes_ to hold a value, which both callers make sure of.
    Filtro_Fixo = *filtroAlarmes_;
    // The fixed condition alone: "Todos", no general or quick filter.
    sp_limparfiltroClick();
    // With these panels hidden, their controls can no longer be used to change the selection.
    for (QWidget* w :
         std::initializer_list<QWidget*>{Panel_Utilitarios, panel_nav_registros, Panel_Ferramentas})
        w->hide();
}

void TFLtAgenda::spConfAgendaClick() {
    // The property is set through the callback passed to create, so it is in place before
    // Abre_Form receives the form. A null result opens nothing.
    TForm* conf =
        FormRegistry::create("TFConfiguracao", this, [](TForm* f) { f->setProperty("agendaOnly", true); });
    if (conf) Abre_Form(conf, 2);
}
