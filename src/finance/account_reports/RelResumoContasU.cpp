/*
 * Sums up each account for the day, the month and the year up to a base date, and prints the
 * result with grand totals. The dialog checks the choices, builds the statement with sql, binds
 * the dates and keys and opens qryPrincipal. The database procedure RESUMO_CONTA supplies the
 * three amounts of an account. The printout reads that open query, adds the amounts up as rows are
 * printed, and writes the sums in the closing band.
 */
#include "RelResumoContasU.h"

#include "Clock.h"
#include "DataField.h"
#include "DisplayFormat.h"
#include "GeralU.h"
#include "Label.h"
#include "ModuloU.h"
#include "OrderReportDialog.h"
#include "RadioChoice.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace report;

namespace {

const QString kTituloResumo = "Resumo do Plano de Contas";

// Builds one subselect column. The column name fills both places of %1, so the value is selected
// and returned under the same name: "TOTAL_MENSAL" with 'M' gives "(SELECT TOTAL_MENSAL FROM
// RESUMO_CONTA(..., 'M')) as TOTAL_MENSAL". The printout finds its amounts by these names.
QString totalResumo(const char* coluna, char modo) {
    return QString("(SELECT %1 FROM RESUMO_CONTA(C.COD_CONTA, :Data_dia, :Data_Inicial_Mes, :Data_Final_Mes, "
                   ":Data_Inicial_Ano, :Data_Final_Ano, '%2')) as %1")
        .arg(QLatin1String(coluna))
        .arg(QLatin1Char(modo));
}

} // namespace

TFRelResumoPlanConta::TFRelResumoPlanConta() {
    setObjectName("FRelResumoPlanConta");
    setWindowTitle(kTituloResumo);
    Tag = kScreen;
    auto* grid = new QGridLayout(Panel1);
    grid->addWidget(new QLabel(" Data Base para Resumo ", Panel1), 0, 0);
    edDataBase = OrderReportDialog::dateInput(Panel1, "edDataBase");
    grid->addWidget(edDataBase, 0, 1);
    auto* nota = new QLabel(
        "Atenção! A Data Base é a data limite para somatório do resumo diário, mensal e anual.", Panel1);
    nota->setObjectName("lbNota");
    nota->setWordWrap(true);
    nota->setStyleSheet("color: red;");
    grid->addWidget(nota, 1, 0, 1, 2);

    auto escolha = [this, grid](const QString& titulo, const QString& nome, int linha, QComboBox*& combo) {
        auto* rg = new RadioChoice(titulo, {"Todos", "Selecionar"}, Panel1);
        rg->setObjectName("rg" + nome);
        rg->setIndex(0);
        combo = new QComboBox(Panel1);
        combo->setObjectName("cb" + nome);
        combo->setMinimumWidth(260);
        combo->setEnabled(false);
        grid->addWidget(rg, linha, 0);
        grid->addWidget(combo, linha, 1);
        // The handler runs long after this lambda has returned, so it captures a copy of the
        // pointer and not the reference parameter.
        QComboBox* c = combo;
        connect(rg, &RadioChoice::clicked, this, [this, c](int i) {
            runGuarded([this, c, i] {
                // The lists are filled before the box is enabled, so an exception while reading
                // leaves it disabled.
                if (i == 1) preencheListas();
                c->setEnabled(i == 1);
                if (i == 1) c->setFocus();
            });
        });
        return rg;
    };
    rgGrupo = escolha("Grupo", "Grupo", 2, cbGrupo);
    rgConta = escolha("Conta", "Conta", 3, cbConta);
    rgTipos = new RadioChoice("Tipos", {"Despesas", "Receitas", "Investimentos", "Todos"}, Panel1);
    rgTipos->setObjectName("rgTipos");
    rgTipos->setIndex(3);
    grid->addWidget(rgTipos, 4, 0, 1, 2);
    rgOrdem = new RadioChoice("Ordenado por:", {"NOME DA CONTA", "NOME DO GRUPO", "TIPO R/D + NOME DA CONTA"},
                              Panel1);
    rgOrdem->setObjectName("rgOrdem");
    rgOrdem->setIndex(0);
    grid->addWidget(rgOrdem, 5, 0);
    btnAsc = new QPushButton("Ascendente", Panel1);
    btnAsc->setObjectName("btnAsc");
    btnDesc = new QPushButton("Descendente", Panel1);
    btnDesc->setObjectName("btnDesc");
    auto* botoes = new QWidget(Panel1);
    auto* bl = new QVBoxLayout(botoes);
    bl->setContentsMargins(0, 0, 0, 0);
    // Auto-exclusive buttons under one parent act as a pair, so the pressed one shows the
    // direction in force. Without autoDefault off, Enter in the dialog could press one of them.
    for (QPushButton* b : {btnAsc, btnDesc}) {
        b->setCheckable(true);
        b->setAutoExclusive(true);
        b->setAutoDefault(false);
        bl->addWidget(b);
    }
    // setChecked does not emit clicked, so this only marks the button and leaves Descendente
    // untouched.
    btnAsc->setChecked(true);
    grid->addWidget(botoes, 5, 1);
    connect(btnAsc, &QPushButton::clicked, this, [this] { Descendente = false; });
    connect(btnDesc, &QPushButton::clicked, this, [this] { Descendente = true; });
}

// The base date goes back to today each time the window is shown, replacing a date typed before.
void TFRelResumoPlanConta::FormShow() {
    TFRelModelo::FormShow();
    edDataBase->setText(os::Clock::today().toString("dd/MM/yyyy"));
}

// Filled the first time a "Selecionar" is chosen; the key of each item is its data.
void TFRelResumoPlanConta::preencheListas() {
    // Both lists are read together whichever choice asked for them. Later calls return here, so
    // the items and the user's selection stay as they are.
    if (listasLidas_) return;
    // Expects the text in the first column and the whole-number key in the second; a statement
    // passed to it must keep that order.
    auto fill = [this](QComboBox* combo, const QString& sql) {
        db::Query q(&Modulo->Conect, &ibtPrincipal);
        q.setSQL(sql);
        q.Open();
        for (q.First(); !q.Eof(); q.Next())
            combo->addItem(q.Fields(0).AsString(), q.Fields(1).AsInteger());
        q.Close();
        // Undoes the automatic selection of the first item, so that spOkClick can tell by a
        // negative index that nothing was picked.
        combo->setCurrentIndex(-1);
    };
    fill(cbGrupo, "select G.DESCRICAO, G.COD_GRUPO_RD\nfrom TBL_GRUPO_RD G\norder by G.DESCRICAO");
    fill(cbConta, "select CT.DESCRICAO, CT.COD_CONTA\nfrom TBL_CONTAS CT\norder by CT.DESCRICAO");
    listasLidas_ = true;
}

// Works from its arguments alone. The fixed condition on COD_CONTA opens the Where clause, which
// lets each optional filter simply start with "and". For example, tipos 0, grupo true, conta
// false, ordem 1 and descendente true add "and G.TIPO='D'", "and G.COD_GRUPO_RD = :Grupo" and
// "ORDER BY G.DESCRICAO Desc".
QString TFRelResumoPlanConta::sql(int tipos, bool grupo, bool conta, int ordem, bool descendente) {
    QString s = "select C.COD_CONTA, C.DESCRICAO AS CONTA, G.DESCRICAO as GRUPO,\n" +
                totalResumo("TOTAL_DIARIO", 'D') + ",\n" + totalResumo("TOTAL_MENSAL", 'M') + ",\n" +
                totalResumo("TOTAL_ANUAL", 'A') +
                "\nfrom TBL_CONTAS C\n"
                "Inner Join TBL_GRUPO_RD G ON (G.COD_GRUPO_RD = C.CH_COD_GRUPO_RD)\n"
                "Where C.COD_CONTA > 0";
    if (tipos == 0) s += "\nand G.TIPO='D'";
    if (tipos == 1) s += "\nand G.TIPO='C'";
    if (tipos == 2) s += "\nand G.TIPO='I'";
    if (grupo) s += "\nand G.COD_GRUPO_RD = :Grupo";
    if (conta) s += "\nand C.COD_CONTA = :Conta";
    s += "\nORDER BY ";
    // A position other than 1 or 2 falls back to the account name, the dialog's first choice.
    s += ordem == 1 ? "G.DESCRICAO" : ordem == 2 ? "G.TIPO, C.DESCRICAO" : "C.DESCRICAO";
    if (descendente) s += " Desc";
    return s;
}

// The checks run in order, base date, group, account; the first that fails warns, moves the focus
// to its field and stops before the query is touched.
void TFRelResumoPlanConta::spOkClick() {
    const QDate base = OrderReportDialog::typedDate(edDataBase);
    if (!base.isValid()) {
        Mensagem("Defina a data Base!", MessageKind::Alerta);
        edDataBase->setFocus();
        return;
    }
    const bool grupo = rgGrupo->index() == 1, conta = rgConta->index() == 1;
    if (grupo && cbGrupo->currentIndex() < 0) {
        Mensagem("Informe o Grupo !", MessageKind::Alerta);
        cbGrupo->setFocus();
        return;
    }
    if (conta && cbConta->currentIndex() < 0) {
        Mensagem("Informe a Conta !", MessageKind::Alerta);
        cbConta->setFocus();
        return;
    }
    qryPrincipal.Close();
    qryPrincipal.SQLClear();
    qryPrincipal.setSQL(sql(rgTipos->index(), grupo, conta, rgOrdem->index(), Descendente));
    // The day, the month and the year all end at the base date; only the starting dates differ.
    // With 10/05 as the base, neither the month nor the year counts past 10/05.
    qryPrincipal.ParamByName("Data_dia").setAsDate(base);
    qryPrincipal.ParamByName("Data_Inicial_Mes").setAsDate(inicioMes(base));
    qryPrincipal.ParamByName("Data_Final_Mes").setAsDate(base);
    qryPrincipal.ParamByName("Data_Inicial_Ano").setAsDate(inicioAno(base));
    qryPrincipal.ParamByName("Data_Final_Ano").setAsDate(base);
    // These two parameters are in the statement only when sql was given the same flags, so each is
    // bound under its own flag.
    if (grupo) qryPrincipal.ParamByName("Grupo").setAsInteger(cbGrupo->currentData().toInt());
    if (conta) qryPrincipal.ParamByName("Conta").setAsInteger(cbConta->currentData().toInt());
    qryPrincipal.Open();
    if (qryPrincipal.IsEmpty())
        Mensagem("Nenhum registro localizado !", MessageKind::Informacao);
    else
        Abre_Form(createForm<TFImpResumoPlanConta>(this, &qryPrincipal, edDataBase->text()), 3);
    qryPrincipal.Close();
}

// Places the bands and hooks up the totals. The callbacks use contas_ unchecked, so a query is
// required, and it must stay open until printing ends.
TFImpResumoPlanConta::TFImpResumoPlanConta(db::Query* contas, const QString& dataBase, QWidget* parent)
    : TFImpModelo(parent), dsContas(contas), contas_(contas) {
    setObjectName("FImpResumoPlanConta");
    setWindowTitle("Imprime Resumo das Contas");
    Qr.setTitle(kTituloResumo);
    Qr.setDataSource(&dsContas);
    const QFont negrito("Arial", 9, QFont::Bold);
    const QFont linha("Arial", 9);

    const double top = TitleBand1->height();
    TitleBand1->setHeight(top + 6);
    TitleBand1->add<Label>(QRectF(lbTitulo->geometry().left(), top, 150, 5), "Data Base: " + dataBase)
        .setFont(negrito);

    struct Coluna {
        const char* titulo;
        const char* campo;
        double left, width;
    };
    // Within the portrait page's 190 mm, the names as wide as the totals leave.
    const Coluna colunas[] = {{"Nome da Conta", "CONTA", 0, 61.5},
                              {"Grupo", "GRUPO", 62.5, 55},
                              {"Total Diário", "TOTAL_DIARIO", 119, 22},
                              {"Total Mensal", "TOTAL_MENSAL", 143, 23},
                              {"Total Anual", "TOTAL_ANUAL", 168, 22}};
    Band& header = Qr.addBand(BandKind::ColumnHeader, 6);
    Band& detalhe = Qr.addBand(BandKind::Detail, 5);
    // One pass builds the heading and the field of a column from the same entry, which keeps them
    // aligned.
    for (const Coluna& c : colunas) {
        // Tells amounts from texts by position: "Grupo" at 62.5 is text, "Total Diário" at 119 is
        // an amount, formatted and set to the right. A text column moved beyond 100 would be
        // treated as an amount.
        const bool valor = c.left > 100;
        auto& l = header.add<Label>(QRectF(c.left, 0.5, c.width, 5), QString::fromUtf8(c.titulo));
        l.setFont(negrito);
        auto& d = detalhe.add<DataField>(QRectF(c.left, 0, c.width, 5), QString::fromLatin1(c.campo),
                                         valor ? "#0.00" : QString());
        d.setFont(linha);
        if (valor) {
            l.setAlignment(Qt::AlignRight);
            d.setAlignment(Qt::AlignRight);
        }
    }
    // Adds a row only after its band was really printed, so the totals match the rows on paper.
    // Each sum is rounded to two places at every step.
    detalhe.setAfterPrint([this](Band&, bool printed) {
        if (!printed) return;
        Total_Diario = (Total_Diario + contas_->FieldByName("TOTAL_DIARIO").AsMoney()).rounded(2);
        Total_Mensal = (Total_Mensal + contas_->FieldByName("TOTAL_MENSAL").AsMoney()).rounded(2);
        Total_Anual = (Total_Anual + contas_->FieldByName("TOTAL_ANUAL").AsMoney()).rounded(2);
    });

    Band& resumo = Qr.addBand(BandKind::Summary, 7);
    resumo.add<Label>(QRectF(62, 1, 50, 5), QStringLiteral("Totais...........:")).setFont(negrito);
    // The callback below outlives the constructor, so the array of label pointers is shared with
    // it; a plain local array would be gone by then.
    auto totais = std::make_shared<std::array<Label*, 3>>();
    for (int i = 0; i < 3; ++i) {
        Label*& l = (*totais)[i];
        // The amounts start at the third column, hence i + 2: i = 0 takes the position of "Total
        // Diário", at 119, and the sum lands under its column.
        l = &resumo.add<Label>(QRectF(colunas[i + 2].left, 1, colunas[i + 2].width, 5), QString());
        l->setName(QString("lbTotal%1").arg(i));
        l->setFont(negrito);
        l->setAlignment(Qt::AlignRight);
    }
    // The captions are filled only now because the summary band comes after the last detail, when
    // the sums are complete.
    resumo.setBeforePrint([this, totais](Band&, bool&) {
        const QLocale br(QLocale::Portuguese, QLocale::Brazil);
        // Must keep the order of the amount columns, as the label of the same index takes the
        // value.
        const db::Money valores[] = {Total_Diario, Total_Mensal, Total_Anual};
        for (int i = 0; i < 3; ++i)
            (*totais)[i]->setCaption(DisplayFormat::format(QVariant::fromValue(valores[i]), "#0.00", br));
    });
}

// Sets the sums back to zero at the start of each run. Without it a second run of the same report
// would add to the first, and a total of 100.00 would print as 200.00.
void TFImpResumoPlanConta::QrBeforePrint() {
    TFImpModelo::QrBeforePrint();
    Total_Diario = Total_Mensal = Total_Anual = db::Money();
}

void TFImpResumoPlanConta::TitleBand1BeforePrint(Band& band, bool& printBand) {
    TFImpModelo::TitleBand1BeforePrint(band, printBand);
    // Comes after the inherited handler so that its caption does not replace this one.
    lbTitulo->setCaption(kTituloResumo);
}
