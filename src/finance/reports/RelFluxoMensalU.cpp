/*
 * Serves four monthly matrices with one dialog and one print, both steered by a row of kTipos.
 * registra offers the dialogs by class name; the opened one builds its SQL from its row, and
 * spOkClick runs it for the kinds C, D and I, copying the results into a FluxoMensal. The print
 * keeps its own copy of that matrix and turns it into flat rows before generating, so it never
 * reads the queries. One detail handler then restyles the same labels for titles, plain rows and
 * the result.
 */
#include "RelFluxoMensalU.h"

#include "Clock.h"
#include "FormRegistry.h"
#include "GeralU.h"
#include "Label.h"
#include "ModuloU.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

using namespace report;

// porConta must fit the procedure named in the row, because sql() selects CODCONTA and CONTA from
// it when set and CODGRUPO otherwise. The date basis lies in the procedure itself: no parameter of
// the statement carries aberto.
const FluxoMensalTipo FluxoMensalTipo::kTipos[4] = {
    {"TFRelFluxocaixa_mesconta", 218, "Movimentação Financeira por Mês (Contas Financ) Baixadas",
     "FLUXO_CAIXA_MES_CONTA", true, false, "TFImpFluxocaixa_mesconta",
     "Mov.Financ. por Mês(Contas Financ) Baixadas"},
    {"TFRelFluxocaixa_mesgrupo", 219, "Movimentação Financeira por Mês (Grupos Financ) Baixadas",
     "FLUXO_CAIXA_MES_GRUPO", false, false, "TFImpFluxocaixa_mesgrupo",
     "Mov.Financ. por Mês(Grupos Financ) Baixadas"},
    {"TFRelFluxocaixa_mesgrupo_dtvenc", 220, "Movimentação Financeira por Mês (Grupos Financ) Em Aberto",
     "FLUXO_CAIXA_MES_GRUPO_DT_VENC", false, true, "TFImpFluxocaixa_mesgrupo_dtvenc",
     "Mov.Financ. por Mês(Grupos Financ) Em Aberto"},
    {"TFRelFluxocaixa_mesconta_dtvenc", 221, "Movimentação Financeira por Mês (Contas Financ) Em Aberto",
     "FLUXO_CAIXA_MES_CONTA_DT_VENC", true, true, "TFImpFluxocaixa_mesconta_dtvenc",
     "Mov.Financ. por Mês(Contas Financ) Em Aberto"}};

// The factory captures a reference to the table row, not a copy, and runs after this loop has
// ended. That works because kTipos has static storage; the dialog keeps the same reference in
// tipo_.
void FluxoMensalTipo::registra() {
    for (const FluxoMensalTipo& t : kTipos)
        FormRegistry::add(QString::fromLatin1(t.classe), t.tela, [&t] { return new TFRelFluxoMensal(t); });
}

namespace {

QString explicacaoFluxo(const FluxoMensalTipo& t) {
    QStringList l = {"Relatorio tipo matriz agrupadas por mês ",
                     t.porConta ? "e por Contas Financeiras a partir das "
                                : "e por Grupos Financeiras a partir das ",
                     !t.aberto    ? "movimentações que já foram baixadas (Dt. Baixa)."
                     : t.porConta ? "movimentações em aberto (Dt. Vencimento)."
                                  : "movimentações em aberto (dt. vencimento).",
                     "",
                     t.porConta ? "As contas \"TRANSF. ENTRE CONTAS-BANCO\" "
                                : "Os grupos \"TRANSF. ENTRE CONTAS-BANCO\" ",
                     "sempre terão um valor  zero devido a ser uma ",
                     "transferência entre as contas dos bancos ",
                     "e não uma receita, despesa ou investimento."};
    return l.join('\n');
}

} // namespace

TFRelFluxoMensal::TFRelFluxoMensal(const FluxoMensalTipo& tipo)
    : query_despesa(&Modulo->Conect, &ibtPrincipal), query_investimento(&Modulo->Conect, &ibtPrincipal),
      tipo_(tipo) {
    // mid(1) drops the leading T: TFRelFluxocaixa_mesconta becomes FRelFluxocaixa_mesconta.
    setObjectName(QString::fromLatin1(tipo.classe).mid(1));
    setWindowTitle(QString::fromUtf8(tipo.legenda));
    Tag = tipo.tela;
    auto* grid = new QGridLayout(Panel1);
    grid->addWidget(new QLabel("Selecione o Ano", Panel1), 0, 0);
    cbAno = new QComboBox(Panel1);
    cbAno->setObjectName("cbAno");
    cbAno->setEditable(true);
    cbAno->lineEdit()->setMaxLength(4);
    grid->addWidget(cbAno, 0, 1);
    lbExplicacao = new QLabel(explicacaoFluxo(tipo), Panel1);
    lbExplicacao->setObjectName("lbExplicacao");
    grid->addWidget(lbExplicacao, 1, 0, 1, 2);
    // One statement serves the three queries; they differ only in the TIPO value given in
    // spOkClick.
    for (db::Query* q : {&qryPrincipal, &query_despesa, &query_investimento})
        q->setSQL(sql(tipo));
}

// The plain columns of the select list and those of GROUP BY must stay the same set, since SQL
// rejects a column that is neither grouped nor summed. The aliases drop the prefix, so
// SOMA_JANEIRO is read back as JANEIRO.
QString TFRelFluxoMensal::sql(const FluxoMensalTipo& tipo) {
    QString s = "SELECT\nDISTINCT\n";
    s += tipo.porConta ? "CODCONTA, CONTA, GRUPO, TIPORD,\n" : "CODGRUPO, GRUPO, TIPORD,\n";
    const QStringList somas = {"JANEIRO", "FEVEREIRO", "MARCO",    "ABRIL",   "MAIO",     "JUNHO",
                               "JULHO",   "AGOSTO",    "SETEMBRO", "OUTUBRO", "NOVEMBRO", "DEZEMBRO"};
    for (int i = 0; i < somas.size(); ++i)
        s += "SUM(SOMA_" + somas[i] + ") AS " + somas[i] + (i < 11 ? " ,\n" : "\n");
    s += " FROM " + QString::fromLatin1(tipo.procedimento) + " (:ANO,:TIPO,:MES_INI,:QTD_MESES)\n";
    s += tipo.porConta ? " GROUP BY CODCONTA, CONTA, GRUPO, TIPORD" : " GROUP BY CODGRUPO,  GRUPO ,  TIPORD";
    return s;
}

// 2000 to ten years past the current year, the current year chosen.
void TFRelFluxoMensal::FormShow() {
    TFRelModelo::FormShow();
    const int atual = os::Clock::today().year();
    cbAno->clear();
    for (int ano = 2000; ano <= atual + 10; ++ano)
        cbAno->addItem(QString::number(ano));
    // findText gives -1 for a year outside the list, as with a clock set before 2000, and the box
    // is then left without a selection.
    cbAno->setCurrentIndex(cbAno->findText(QString::number(atual)));
}

void TFRelFluxoMensal::spOkClick() {
    const QString texto = cbAno->currentText().trimmed();
    bool ok = false;
    const int ano = texto.toInt(&ok);
    // The box is editable, so its text is checked here: an empty text or "20x4" fails toInt, and 0
    // fails the range.
    if (!ok || ano < 1 || ano > 9999) {
        Mensagem("Informe o Ano!", MessageKind::Alerta);
        cbAno->setFocus();
        return;
    }
    Modulo->Controla_Transacao(ibtPrincipal, TransactionAction::CommitRetaining);
    Ano_Selecionado = texto;
    // tipos, queries and matriz.secoes share the index s, so their orders must match: s = 1 runs
    // query_despesa with "D" into the second section.
    const char* tipos[] = {"C", "D", "I"};
    db::Query* queries[] = {&qryPrincipal, &query_despesa, &query_investimento};
    FluxoMensal matriz;
    for (int s = 0; s < 3; ++s) {
        db::Query& q = *queries[s];
        q.Close();
        q.ParamByName("ANO").setAsInteger(ano);
        q.ParamByName("TIPO").setAsString(QString::fromLatin1(tipos[s]));
        // Month 1 and a count of 12 cover January to December, matching the twelve sums in sql().
        q.ParamByName("MES_INI").setAsInteger(1);
        q.ParamByName("QTD_MESES").setAsInteger(12);
        q.Open();
        for (q.First(); !q.Eof(); q.Next())
            matriz.secoes[s] << FluxoMensal::linha(q, tipo_.porConta);
    }
    if (matriz.vazio())
        Mensagem("Nenhum registro localizado !", MessageKind::Informacao);
    else
        Abre_Form(createForm<TFImpFluxoMensal>(this, tipo_, matriz, Ano_Selecionado), 3);
    // Reached with or without data, so no query stays open after the click.
    for (db::Query* q : queries)
        q->Close();
}

void TFRelFluxoMensal::FormClose() {
    query_despesa.Close();
    query_investimento.Close();
    TFRelModelo::FormClose();
}

TFImpFluxoMensal::TFImpFluxoMensal(const FluxoMensalTipo& tipo, const FluxoMensal& matriz, const QString& ano,
                                   QWidget* parent)
    : OrderReportPrint(QString::fromUtf8(tipo.tituloImpressao), nullptr, true, parent),
      dsMatriz(FluxoMensal::campos()), matriz_(matriz), ano_(ano) {
    setObjectName(QString::fromLatin1(tipo.impressao).mid(1));
    setWindowTitle(QString::fromUtf8(tipo.legenda));
    Qr.setDataSource(&dsMatriz);
    Qr.setBeforeGenerate([this] { matriz_.preenche(dsMatriz); });
    SummaryBand1->setEnabled(false);
    const QFont negrito("Arial", 7, QFont::Bold);
    const QFont normal("Arial", 7);

    const double top = TitleBand1->height();
    TitleBand1->setHeight(top + 6);
    const double left = lbTitulo->geometry().left();
    TitleBand1->add<Label>(QRectF(left, top, 10, 5), QStringLiteral("Ano:"))
        .setFont(QFont("Arial", 9, QFont::Bold));
    TitleBand1->add<Label>(QRectF(left + 10, top, 20, 5), ano).setFont(QFont("Arial", 9, QFont::Bold));

    // Code, account (account forms), group, then the twelve months and the total across the page.
    const double valor = 15.4;
    // The width is shared out from the right: thirteen columns of 15.4 take 200.2 and the texts
    // get the rest. With a width of 277, for example, the values start at 76.8, leaving the group
    // 28.8 beside an account of 38, or 66.8 without an account column.
    const double inicioValores = largura() - 13 * valor;
    const double wConta = tipo.porConta ? 38 : 0;
    const double wGrupo = inicioValores - 9 - wConta - 1;
    QStringList titulos = {"Janeiro", "Fevereiro", "Março",   "Abril",    "Maio",     "Junho", "Julho",
                           "Agosto",  "Setembro",  "Outubro", "Novembro", "Dezembro", "Total"};
    auto cabecalho = [&](const QRectF& r, const QString& t, bool direita) {
        auto& l = ColumnHeaderBand1->add<Label>(r, t);
        l.setFont(negrito);
        if (direita) l.setAlignment(Qt::AlignRight);
    };
    cabecalho(QRectF(0, 0.5, 9, 5), "Cod.", false);
    if (tipo.porConta) cabecalho(QRectF(9, 0.5, wConta, 5), "Nome da Conta", false);
    cabecalho(QRectF(9 + wConta, 0.5, wGrupo, 5), "Grupo", false);
    for (int i = 0; i < 13; ++i)
        cabecalho(QRectF(inicioValores + i * valor, 0.5, valor, 5), titulos[i], true);

    DetailBand1->setHeight(4.5);
    auto* codigo = &DetailBand1->add<Label>(QRectF(0, 0, 9, 4.5), QString());
    // The group forms have no account column, so this label takes the group's place and width
    // there and grupo stays null. Code that touches grupo has to test it first.
    auto* conta = &DetailBand1->add<Label>(QRectF(9, 0, tipo.porConta ? wConta : wGrupo, 4.5), QString());
    Label* grupo =
        tipo.porConta ? &DetailBand1->add<Label>(QRectF(9 + wConta, 0, wGrupo, 4.5), QString()) : nullptr;
    // a real-length account or group name prints smaller, or over two lines, rather than past its column
    for (Label* l : {conta, grupo})
        if (l) l->setFitToWidth(kSmallestPoints);
    QList<Label*> valores;
    for (int i = 0; i < 13; ++i) {
        auto& l = DetailBand1->add<Label>(QRectF(inicioValores + i * valor, 0, valor, 4.5), QString());
        l.setName(i < 12 ? FluxoMensal::kMeses[i] : QStringLiteral("TOTAL"));
        l.setAlignment(Qt::AlignRight);
        valores << &l;
    }
    const QStringList campos = FluxoMensal::campos();
    // Captures by value because the label pointers, fonts, widths and field names are locals of
    // the constructor, while the handler runs later, as rows print.
    DetailBand1->setBeforePrint([=, this](Band&, bool&) {
        const QString kind = dsMatriz.value("TIPO_LINHA").toString();
        // A kind other than L counts as a title: bold, with one text across the columns. R, the
        // result, gets further handling below.
        const bool titulo = kind != "L";
        for (Label* l : QList<Label*>{codigo, conta, grupo} + valores) {
            if (!l) continue;
            // The same labels print row after row, so font and colour are set afresh; otherwise
            // the red of a negative result could stay on a later row.
            l->setFont(titulo ? negrito : normal);
            l->setColor(Qt::black);
        }
        codigo->setCaption(dsMatriz.value("CODIGO").toString());
        const QString nomeConta = dsMatriz.value("CONTA").toString();
        const QString nomeGrupo = dsMatriz.value("GRUPO").toString();
        // Titles run over the account and group columns.
        // The result's title, with the year, runs over the code too.
        const double recuo = kind == "R" ? 0 : 9;
        conta->setLeft(recuo);
        // In the 277 example an account form's title is 66.8 wide from 9, and the result 75.8 from
        // 0. A plain row must get its narrow width back, or its text would run over the next
        // column.
        conta->setWidth(titulo ? 9 - recuo + wConta + wGrupo : (grupo ? wConta : wGrupo));
        conta->setCaption(kind == "R"       ? nomeConta + "  Ano: " + ano_
                          : titulo || grupo ? nomeConta
                                            : nomeGrupo);
        if (grupo) grupo->setCaption(titulo ? QString() : nomeGrupo);
        for (int i = 0; i < 13; ++i) {
            // The amounts begin at position 4 of campos(), after four descriptive fields: i = 0
            // reads position 4 and i = 12, the total, position 16.
            const QVariant v = dsMatriz.value(campos[4 + i]);
            // A null amount leaves the cell blank, while a zero goes through the format. Clearing
            // the caption also removes the previous row's text.
            if (v.isNull()) {
                valores[i]->setCaption(QString());
                continue;
            }
            const db::Money m = v.value<db::Money>();
            valores[i]->setCaption(formatted(m, "#,###,##0.00"));
            if (kind == "R" && m < db::Money()) valores[i]->setColor(Qt::red);
        }
    });
}
