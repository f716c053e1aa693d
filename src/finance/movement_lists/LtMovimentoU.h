#pragma once

#include "LtMovimentoComumU.h"
#include "Money.h"
#include "MovDocumentos.h"

#include <functional>
#include <optional>

class QAction;
class QChartView;
class QFrame;
class QLabel;
class QPieSeries;
class QPushButton;
class QMenu;
class TFCadModelo;

// Net of the rows of a movement list: revenues ("C") minus expenses ("D") minus investments ("I").
struct MovListaTotais {
    db::Money receita, despesa, investimento;
    void soma(const QString& tipoDC, db::Money valor);
    db::Money liquido() const { return receita - despesa - investimento; }
};

// Every live installment of every movement, newest first, with its contact and invoice type; the
// "Seleciona:" options pick revenue, expense and investment rows by state. "Listar Valores" shows the net
// of the rows held, and "Excluir" soft-deletes the installment under the cursor with its items.
class TFLtMovimento : public TFLtMovimentoComum {
    Q_OBJECT
public:
    TFLtMovimento();
    static const ListSpec& Spec();
    static constexpr int kScreen = 40;
    static const QString kFiltroFixo;

    // The totals of the rows the list holds now.
    MovListaTotais Totais();

    // "Gera Faturamento": a bank slip (one or several selected rows), receipt, trade bill or promissory
    // note from the row under the cursor.
    QToolButton* sb_rec_dup_boleto = nullptr;
    QMenu* PopupMenu_titulos = nullptr;
    QAction* MenuItem1 = nullptr;           // "Gera Boleto"
    QAction* GeraRecibo1 = nullptr;         // "Gera Recibo"
    QAction* GeraDuplicata1 = nullptr;      // "Gera Duplicata"
    QAction* GeraNotaPromissria1 = nullptr; // "Gera Nota Promissória"
    void GeraBoleto();
    void GeraRecibo();
    void GeraTitulo(const QString& duplicataNotaProm);
    // "Gráfico R/D": the three totals of the rows held and their pie; "Salvar" writes it as a bitmap.
    QToolButton* sbGrafico = nullptr;
    QFrame* pnGrafico = nullptr;
    QLabel* lbTotalReceita = nullptr;
    QLabel* lbTotalDespesa = nullptr;
    QLabel* lbTotalInvestimento = nullptr;
    QChartView* chGrafico = nullptr;
    QPieSeries* srGrafico = nullptr;
    QPushButton* btSalvarGrafico = nullptr;
    QPushButton* btFecharGrafico = nullptr;
    void sbGraficoClick();
    void btSalvarGraficoClick();
    void fechaGrafico();
    // The save dialog of the chart (a test replaces it); an empty name saves nothing.
    using EscolheArquivo = std::function<QString(QWidget*)>;
    static EscolheArquivo setEscolheArquivo(EscolheArquivo escolhe);

    // "Mov. em Aberto", "Mov. Baixados" and the report menu of "Relatório(s)": each opens its window by
    // name and is disabled until that window is registered.
    QToolButton* sbMovAberto = nullptr;
    QToolButton* sbMovBaixados = nullptr;
    QMenu* PopupMenu_relatorios = nullptr;
    struct Relatorio {
        const char* texto;
        const char* classe;
    };
    static const QList<Relatorio>& Relatorios();

    static inline const QString kClasseBoleto = QStringLiteral("TFCadBoleto");

protected:
    void spExcluirClick() override;
    void FormShow() override;

private:
    void listaValores();
    void atualizaRegistrados();
    // The installment of a row of the page; the current one with -1. Nothing on an empty list.
    std::optional<mov_documentos::Parcela_Documento> parcela(int linha = -1);
};
