/*
 * Lists the live movements and works on the rows the list holds: it adds them up by type, turns
 * them into billing documents and soft-deletes one. The constructor wires the buttons and menus,
 * and their actions run through runGuarded. Totais walks the query once and feeds both the net
 * shown by listaValores and the pie of sbGraficoClick. Documents start from parcela, which copies
 * one row into a plain record that is then handed to mov_documentos. Other windows are opened by
 * class name, so their buttons stay disabled until FormRegistry knows that name.
 */
#include "LtMovimentoU.h"

#include "CadMovimentoU.h"
#include "DbGrid.h"
#include "Field.h"
#include "FieldType.h"
#include "FormRegistry.h"
#include "GeralU.h"
#include "GlobaisU.h"
#include "GraficoBase.h"
#include "ModuloU.h"
#include "MovimentoOrigem.h"
#include "Query.h"
#include "Transaction.h"

#include <QAction>
#include <QChart>
#include <QChartView>
#include <QColor>
#include <QCursor>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPieSeries>
#include <QPieSlice>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

namespace {

// The picker lives in a function static and is returned by reference, so setEscolheArquivo can
// swap it while btSalvarGraficoClick calls whichever is current. A cancelled dialog gives an empty
// string.
TFLtMovimento::EscolheArquivo& movListaEscolhe() {
    static TFLtMovimento::EscolheArquivo escolhe = [](QWidget* parent) {
        QFileDialog d(parent, "Salvar", QDir::homePath() + "/Grafico_Movimentos.bmp", "Bitmaps (*.bmp)");
        d.setAcceptMode(QFileDialog::AcceptSave);
        d.setDefaultSuffix("bmp");
        return d.exec() == QDialog::Accepted && !d.selectedFiles().isEmpty() ? d.selectedFiles().first()
                                                                             : QString();
    };
    return escolhe;
}

// Uses the same mask and arguments as listaValores, so the chart's labels and the sum box write an
// amount alike.
QString movListaValor(db::Money v) {
    return db::formatValue(QVariant::fromValue(v), QStringLiteral("#,###,##0.00"), db::FieldType::Numeric, 4);
}

} // namespace

// Hands back the previous picker, so the caller can put it back afterwards.
TFLtMovimento::EscolheArquivo TFLtMovimento::setEscolheArquivo(EscolheArquivo escolhe) {
    return std::exchange(movListaEscolhe(), std::move(escolhe));
}

void MovListaTotais::soma(const QString& tipoDC, db::Money valor) {
    if (tipoDC == "C")
        receita += valor;
    else if (tipoDC == "D")
        despesa += valor;
    else if (tipoDC == "I")
        investimento += valor;
}

// Keeps deleted rows out. The aliases M and C are those of the query in Spec, so the text is
// usable only there; movListaOpcoes appends its own conditions to it.
const QString TFLtMovimento::kFiltroFixo = QStringLiteral("(M.EXCLUSAO='N') AND C.CODIGO=M.CH_COD_CONTATO");

// Built at the first call and shared by every later one, since the spec does not change while the
// program runs.
const ListSpec& TFLtMovimento::Spec() {
    static const ListSpec spec = [] {
        ListSpec s;
        s.caption = "Listagem de Movimentos";
        s.screen = kScreen;
        s.query.select = "M.COD_MOVIMENTO, M.CH_COD_CONTATO, M.CH_COD_CONTA_FIN, M.NUM_DOC, C.NOME AS Nome, "
                         "M.DT_FATURAMENTO, M.DT_VENCIMENTO, M.BAIXA, M.VALOR_TOTAL, M.TIPO_DC, M.HISTORICO, "
                         "M.PARCELA, M.DT_BAIXA, M.EXCLUSAO, M.DT_EXCLUSAO, M.CH_COD_USUARIO_EXCLUSAO, "
                         "M.DT_CADASTRO, M.CUSTODIA, M.DT_CUSTODIA, M.CH_ORIGEM, M.ORIGEM, "
                         "F.DESCRICAO AS TIPO_FATURA";
        s.query.from = "TBL_MOVIMENTO M";
        // Both joins are inner: a movement whose contact or invoice type has no matching row does
        // not appear in the list, and so is not in its totals either.
        s.query.joins = {"INNER JOIN TBL_CLIENTE C ON (C.CODIGO=M.CH_COD_CONTATO)",
                         "INNER JOIN TBL_TIPO_FATURA F ON (M.CH_COD_TIPO_FATURA=F.COD_TIPO_FATURA)"};
        s.query.orderBy = "M.COD_MOVIMENTO DESC";
        s.table = "TBL_MOVIMENTO";
        s.key = "COD_MOVIMENTO";
        using K = SearchKind;
        // The two columns read through a joined table also name their source, C.NOME and
        // F.DESCRICAO, because a WHERE clause cannot use a select alias.
        s.columns = {{"COD_MOVIMENTO", "Código", K::WholeNumber, 8},
                     {"NUM_DOC", "N. Doc.", K::Text, 12},
                     {"TIPO_DC", "Tipo", K::Text, 4},
                     {"BAIXA", "Baixado", K::Text, 5},
                     {"PARCELA", "Parc.", K::Text, 4},
                     {"NOME", "Contato", K::Text, 30, "C.NOME"},
                     {"DT_FATURAMENTO", "Dt. Fat.", K::Date, 10},
                     {"DT_VENCIMENTO", "Dt. Venc.", K::Date, 10},
                     {"VALOR_TOTAL", "Valor", K::WholeNumber, 10},
                     {"DT_BAIXA", "Dt. Baixa", K::Date, 10},
                     {"TIPO_FATURA", "Tipo Fatura", K::Text, 20, "F.DESCRICAO"},
                     {"HISTORICO", "Histórico", K::Text, 40}};
        // The select brings more fields than the columns above. CH_COD_CONTATO, for one, has no
        // column but is read by parcela, so it must stay in the select.
        s.namedColumnsOnly = true;
        s.editorClass = "TFCadMovimento";
        return s;
    }();
    return spec;
}

namespace {

// Each option carries the whole fixed filter, so choosing one still leaves deleted rows out.
// "Despesa Aberta" becomes the fixed filter plus TIPO_DC='D' and BAIXA='N'.
QList<TFLtModelo::OpcaoSelecao> movListaOpcoes() {
    const QString f = TFLtMovimento::kFiltroFixo;
    return {{"Todas", f},
            {"Despesa Baixada", f + " AND M.TIPO_DC='D' AND M.BAIXA='S'"},
            {"Despesa Aberta", f + " AND M.TIPO_DC='D' AND M.BAIXA='N'"},
            {"Receita Baixada", f + " AND M.TIPO_DC='C' AND M.BAIXA='S'"},
            {"Receita Aberta", f + " AND M.TIPO_DC='C' AND M.BAIXA='N'"},
            {"Invest. Baixado", f + " AND M.TIPO_DC='I' AND M.BAIXA='S'"},
            {"Invest. Aberto", f + " AND M.TIPO_DC='I' AND M.BAIXA='N'"}};
}

// The first colour tells the state (Cor3DClara when settled, white when open) and the second tells
// the type, taken from Cor_Tipo so that the legend has one source for it.
QList<TFLtModelo::AmostraLegenda> movListaAmostras() {
    const QColor d = TFLtMovimentoComum::Cor_Tipo("D"), c = TFLtMovimentoComum::Cor_Tipo("C"),
                 i = TFLtMovimentoComum::Cor_Tipo("I");
    return {{"Despesa Baixada", TFLtModelo::Cor3DClara(), d}, {"Despesa Aberta", Qt::white, d},
            {"Recita Baixada", TFLtModelo::Cor3DClara(), c},  {"Receita Aberta", Qt::white, c},
            {"Invest. Baixado", TFLtModelo::Cor3DClara(), i}, {"Invest. Aberto", Qt::white, i}};
}

} // namespace

// The base constructor has finished before this body runs, and Qt calls slots in the order they
// were connected, so listaValores comes after a slot the base connected to the same button.
TFLtMovimento::TFLtMovimento() : TFLtMovimentoComum(Spec(), movListaOpcoes(), movListaAmostras()) {
    // after the base sums: the first panel shows the net of the types
    connect(sp_soma_valores, &QToolButton::clicked, this, [this] { runGuarded([this] { listaValores(); }); });

    // Several rows must be selectable at once for GeraBoleto to group them in one bank slip.
    Grid1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    sb_rec_dup_boleto = Botao_Ferramenta("sb_rec_dup_boleto", "Gera Faturamento");
    PopupMenu_titulos = new QMenu(this);
    PopupMenu_titulos->setObjectName("PopupMenu_titulos");
    // The connection keeps its own copy of feito, because this helper and its argument are gone
    // once the constructor returns.
    auto acao = [this](const char* nome, const QString& texto, std::function<void()> feito) {
        QAction* a = PopupMenu_titulos->addAction(texto);
        a->setObjectName(nome);
        connect(a, &QAction::triggered, this, [this, feito] { runGuarded(feito); });
        return a;
    };
    MenuItem1 = acao("MenuItem1", "Gera Boleto", [this] { GeraBoleto(); });
    GeraRecibo1 = acao("GeraRecibo1", "Gera Recibo", [this] { GeraRecibo(); });
    GeraDuplicata1 = acao("GeraDuplicata1", "Gera Duplicata", [this] { GeraTitulo("D"); });
    GeraNotaPromissria1 = acao("GeraNotaPromissria1", "Gera Nota Promissória", [this] { GeraTitulo("N"); });
    connect(sb_rec_dup_boleto, &QToolButton::clicked, this,
            [this] { PopupMenu_titulos->popup(QCursor::pos()); });

    sbGrafico = Botao_Ferramenta("sbGrafico", "Gráfico R/D");
    connect(sbGrafico, &QToolButton::clicked, this, [this] { runGuarded([this] { sbGraficoClick(); }); });
    // The panel belongs to no layout: sbGraficoClick places it over the grid each time. The filled
    // background keeps the grid from showing through.
    pnGrafico = new QFrame(this);
    pnGrafico->setObjectName("pnGrafico");
    pnGrafico->setFrameShape(QFrame::StyledPanel);
    pnGrafico->setAutoFillBackground(true);
    auto* grafico = new QVBoxLayout(pnGrafico);
    auto* totais = new QFormLayout;
    grafico->addLayout(totais);
    lbTotalReceita = new QLabel(pnGrafico);
    lbTotalDespesa = new QLabel(pnGrafico);
    lbTotalInvestimento = new QLabel(pnGrafico);
    totais->addRow("Total Receita", lbTotalReceita);
    totais->addRow("Total Despesa", lbTotalDespesa);
    totais->addRow("Total Investimento", lbTotalInvestimento);
    srGrafico = new QPieSeries(pnGrafico);
    auto* chart = new QChart;
    chart->setTitle("Somatorio Tipo Receita/Despesa/Investimento");
    // addSeries makes the chart the owner of the series, and the view owns the chart. srGrafico is
    // only a pointer for refilling it, so it must not be deleted here.
    chart->addSeries(srGrafico);
    chGrafico = new QChartView(chart, pnGrafico);
    chGrafico->setObjectName("chGrafico");
    chGrafico->setRenderHint(QPainter::Antialiasing);
    grafico->addWidget(chGrafico, 1);
    auto* botoesGrafico = new QHBoxLayout;
    grafico->addLayout(botoesGrafico);
    btSalvarGrafico = new QPushButton("Salvar", pnGrafico);
    btSalvarGrafico->setObjectName("btSalvarGrafico");
    btFecharGrafico = new QPushButton("Fechar", pnGrafico);
    btFecharGrafico->setObjectName("btFecharGrafico");
    botoesGrafico->addStretch();
    botoesGrafico->addWidget(btSalvarGrafico);
    botoesGrafico->addWidget(btFecharGrafico);
    connect(btSalvarGrafico, &QPushButton::clicked, this,
            [this] { runGuarded([this] { btSalvarGraficoClick(); }); });
    connect(btFecharGrafico, &QPushButton::clicked, this, [this] { runGuarded([this] { fechaGrafico(); }); });
    pnGrafico->hide();
    // a filter run clears the totals and the chart
    connect(sbExecutar, &QToolButton::clicked, this, [this] { runGuarded([this] { fechaGrafico(); }); });

    sbMovAberto = Botao_Ferramenta("sbMovAberto", "Mov. em Aberto");
    sbMovBaixados = Botao_Ferramenta("sbMovBaixados", "Mov. Baixados");
    // The class names are string literals, so the pointer captured by each slot stays valid after
    // the loop.
    for (const auto& [botao, classe] :
         {std::pair{sbMovAberto, "TFLtMovimentoAberto"}, std::pair{sbMovBaixados, "TFLtMovimentoBaixa"}})
        connect(botao, &QToolButton::clicked, this, [this, classe] {
            runGuarded([this, classe] { Abre_Form(QString::fromLatin1(classe), 1, this); });
        });
    PopupMenu_relatorios = new QMenu(this);
    PopupMenu_relatorios->setObjectName("PopupMenu_relatorios");
    // The object name of each action is its window's class name. atualizaRegistrados reads it back
    // to decide whether the action is enabled, so the two must stay equal.
    for (const Relatorio& r : Relatorios()) {
        QAction* a = PopupMenu_relatorios->addAction(QString::fromUtf8(r.texto));
        a->setObjectName(QString::fromLatin1(r.classe));
        connect(a, &QAction::triggered, this, [this, classe = r.classe] {
            runGuarded([this, classe] { Abre_Form(QString::fromLatin1(classe), 2, this); });
        });
    }
    spImprime->show();
    connect(spImprime, &QToolButton::clicked, this, [this] { PopupMenu_relatorios->popup(QCursor::pos()); });
    // Runs after the buttons and both menus exist, since it dereferences them. The first call sets
    // the present state and the watch repeats it later.
    atualizaRegistrados();
    FormRegistry::watch(this, [this] { atualizaRegistrados(); });
}

// The filter is set before the base shows the form, so the base already finds it in place.
void TFLtMovimento::FormShow() {
    Filtro_Fixo = kFiltroFixo;
    TFLtModelo::FormShow();
}

// Walks the list's own query, so the grid's cursor moves with it and ends past the last row. The
// progress bar takes its range from RecordCount, read after Last, and advances by one per row. A
// closed query gives three zero totals.
MovListaTotais TFLtMovimento::Totais() {
    MovListaTotais t;
    if (!qryPrincipal.Active()) return t;
    qryPrincipal.First();
    qryPrincipal.Last();
    ProgressBar_soma_valores->setRange(0, qryPrincipal.RecordCount());
    int n = 0;
    for (qryPrincipal.First(); !qryPrincipal.Eof(); qryPrincipal.Next()) {
        ProgressBar_soma_valores->setValue(++n);
        t.soma(field("TIPO_DC").AsString(), field("VALOR_TOTAL").AsMoney());
    }
    return t;
}

// Campos_Soma and ed_soma_vl run in parallel: the position of VALOR_TOTAL in the first picks the
// box in the second. Revenue 500, expense 200 and investment 50 put 250,00 or 250.00 there, by
// locale. Without that field among the summed ones nothing is written.
void TFLtMovimento::listaValores() {
    if (Campos_Soma.isEmpty() || !qryPrincipal.Active()) return;
    const int slot = int(Campos_Soma.indexOf("VALOR_TOTAL"));
    if (slot < 0) return;
    const db::Money liquido = Totais().liquido();
    ed_soma_vl.at(slot)->setText(db::formatValue(QVariant::fromValue(liquido), QStringLiteral("#,###,##0.00"),
                                                 db::FieldType::Numeric, 4));
}

void TFLtMovimento::spExcluirClick() {
    const int codigo = Parcela_A_Excluir();
    // A code of zero or less means there is no installment to delete, and no question is asked.
    if (codigo <= 0) return;
    // both questions before anything is written: "Não" at either leaves the items live
    if (Itens_Vivos(codigo) > 0 && Confirma(TFCadMovimento::Msg_Excluir_Itens) != Answer::Sim) return;
    if (Confirma(QStringLiteral("Tem certeza que deseja excluir?")) != Answer::Sim) return;
    Exclui_Parcela(codigo);
}

// The second text must match the name under which the window is registered; otherwise its menu
// entry stays disabled.
const QList<TFLtMovimento::Relatorio>& TFLtMovimento::Relatorios() {
    static const QList<Relatorio> r = {
        {"Listagem de contas", "TFRelContas"},
        {"Movimentação Financeira", "TFRelMovFinanc"},
        {"Fluxo de Caixa", "TFRelFluxodeCaixa"},
        {"Relatório de  Contas Bancárias", "TFRelSaldoContasGerenciais"},
        {"Resumo do Plano de Contas", "TFRelResumoPlanConta"},
        {"Demonstrativo de Resultados", "TFRelDemoResultado"},
        {"Movimentação Financeira por Mês (Contas Financ) Baixadas", "TFRelFluxocaixa_mesconta"},
        {"Movimentação Financeira por Mês (Grupos Financ) Baixadas", "TFRelFluxocaixa_mesgrupo"},
        {"Movimentação Financeira por Mês (Contas Financ) Em Aberto", "TFRelFluxocaixa_mesconta_dtvenc"},
        {"Movimentação Financeira por Mês (Grupos Financ) Em Aberto", "TFRelFluxocaixa_mesgrupo_dtvenc"}};
    return r;
}

// Can be run any number of times, as it only recomputes each enabled state from the registry.
void TFLtMovimento::atualizaRegistrados() {
    MenuItem1->setEnabled(FormRegistry::has(kClasseBoleto));
    sbMovAberto->setEnabled(FormRegistry::has("TFLtMovimentoAberto"));
    sbMovBaixados->setEnabled(FormRegistry::has("TFLtMovimentoBaixa"));
    for (QAction* a : PopupMenu_relatorios->actions())
        a->setEnabled(FormRegistry::has(a->objectName()));
}

// With a negative row the values come from the current record. With a row number they are read in
// place through valueAt, so the cursor does not move while several rows are gathered.
std::optional<mov_documentos::Parcela_Documento> TFLtMovimento::parcela(int linha) {
    if (!qryPrincipal.Active() || qryPrincipal.IsEmpty()) return std::nullopt;
    if (linha < 0)
        return mov_documentos::Parcela_Documento{
            field("COD_MOVIMENTO").AsInteger(), field("TIPO_DC").AsString(),
            field("CH_COD_CONTATO").AsInteger(), field("VALOR_TOTAL").AsMoney(),
            field("DT_VENCIMENTO").AsDate()};
    auto valor = [this, linha](const char* nome) {
        return qryPrincipal.valueAt(linha, qryPrincipal.FieldByName(nome).Index());
    };
    // A value that is not valid counts as zero money and is not passed to toMoney.
    const QVariant total = valor("VALOR_TOTAL");
    return mov_documentos::Parcela_Documento{
        valor("COD_MOVIMENTO").toInt(), valor("TIPO_DC").toString(), valor("CH_COD_CONTATO").toInt(),
        total.isValid() ? db::convert::toMoney(total, "VALOR_TOTAL") : db::Money(),
        valor("DT_VENCIMENTO").toDate()};
}

// An empty or closed list gives no installment, and then nothing happens.
void TFLtMovimento::GeraRecibo() {
    if (const auto p = parcela()) mov_documentos::Gera_Recibo(*p);
}

// Unlike GeraRecibo, this goes on with a default record when the list is empty, leaving the answer
// to Gera_Titulo. The menu passes "D" for a trade bill and "N" for a promissory note.
void TFLtMovimento::GeraTitulo(const QString& duplicataNotaProm) {
    // the type is tested before the list is tested for rows
    mov_documentos::Gera_Titulo(parcela().value_or(mov_documentos::Parcela_Documento{}), duplicataNotaProm);
}

// Two or more selected rows make one grouped slip. With one or none selected the row under the
// cursor is used, whatever the selection says.
void TFLtMovimento::GeraBoleto() {
    if (!FormRegistry::has(kClasseBoleto)) return;
    QList<int> linhas;
    if (QItemSelectionModel* sel = Grid1->selectionModel())
        for (const QModelIndex& i : sel->selectedRows())
            linhas << i.row();
    // The selection model promises no row order. Rows picked as 5, 2, 3 go into the slip as 2, 3,
    // 5.
    std::sort(linhas.begin(), linhas.end());
    // An open query with two selected rows has records, so parcela returns a value for each row
    // and can be dereferenced.
    if (linhas.size() >= 2 && qryPrincipal.Active()) {
        QList<mov_documentos::Parcela_Documento> parcelas;
        for (int linha : linhas)
            parcelas << *parcela(linha);
        mov_documentos::Gera_Boleto_Agrupado(parcelas);
        return;
    }
    if (const auto p = parcela()) mov_documentos::Gera_Boleto(*p);
}

void TFLtMovimento::sbGraficoClick() {
    const MovListaTotais t = Totais();
    lbTotalReceita->setText(movListaValor(t.receita));
    lbTotalDespesa->setText(movListaValor(t.despesa));
    lbTotalInvestimento->setText(movListaValor(t.investimento));
    // Without this a second click would add three more slices to those already there.
    srGrafico->clear();
    const struct {
        const char* nome;
        db::Money valor;
        QColor cor;
    } fatias[] = {{"Soma despesa", t.despesa, Qt::red},
                  {"Soma receita", t.receita, Qt::blue},
                  {"Soma investimento", t.investimento, Qt::green}};
    for (const auto& f : fatias) {
        QPieSlice* fatia = srGrafico->append(QString::fromUtf8(f.nome), f.valor.toDouble());
        fatia->setColor(f.cor);
    }
    // A slice's percentage depends on the sum of all of them, so labels are written only after the
    // last append. With 200, 500 and 300 the first reads "Soma despesa 20.0%".
    for (QPieSlice* fatia : srGrafico->slices())
        fatia->setLabel(fatia->label() + " " + QString::number(fatia->percentage() * 100, 'f', 1) + "%");
    TFGraficoBase::rotulosDaPizza(chGrafico->chart(), srGrafico);
    // Covers the middle two thirds of the grid at full height. A grid at x 10 and 900 wide puts
    // the panel at x 160, 600 wide.
    const QRect area = Grid1->geometry();
    pnGrafico->setGeometry(area.x() + area.width() / 6, area.y(), area.width() * 2 / 3, area.height());
    pnGrafico->show();
    pnGrafico->raise();
}

void TFLtMovimento::btSalvarGraficoClick() {
    QString nome = movListaEscolhe()(this);
    if (nome.isEmpty()) return;
    // A name typed without a suffix gets one. Another suffix is kept, but the content is still
    // written as BMP.
    if (QFileInfo(nome).suffix().isEmpty()) nome += ".bmp";
    QImage imagem(chGrafico->size(), QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so it is painted white before the chart is drawn on it.
    imagem.fill(Qt::white);
    {
        // The painter ends with this block, so drawing is complete before the image is saved.
        QPainter painter(&imagem);
        chGrafico->render(&painter);
    }
    if (!imagem.save(nome, "BMP"))
        Mensagem("Não foi possível salvar o gráfico em " + nome, MessageKind::Erro);
}

// Serves both the "Fechar" button and a filter run, where the old totals would no longer match the
// rows. Calling it with the panel already hidden does no harm.
void TFLtMovimento::fechaGrafico() {
    pnGrafico->hide();
    for (QLabel* l : {lbTotalReceita, lbTotalDespesa, lbTotalInvestimento})
        l->clear();
    srGrafico->clear();
    ProgressBar_soma_valores->setValue(0);
}
