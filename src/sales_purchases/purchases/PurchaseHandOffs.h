#pragma once

#include <QObject>
#include <QString>

class DocumentReminders;
class MovementHandOff;
class QAction;
class QBoxLayout;
class QMenu;
class QPushButton;
class QWidget;
class TFCadCompra;

// What the purchase editor hands to other windows: its payable movement ("Gera Mov.", "Excluir
// Parcelas" and the installments tab), its reminders, the product labels of its lines, the import of a
// supplier's NF-e XML file and the view of the stored XML in the NF-e program. The windows of other
// subsystems are reached through the form registry; their buttons stay disabled until registered.
class PurchaseHandOffs : public QObject {
    Q_OBJECT
public:
    // Where the editor wants the buttons and grids.
    struct Places {
        QWidget* movimento; // beside the condition and the total: "Gera Mov."
        QWidget* parcelas;  // tab "Parcelas da Movimentação"
        QWidget* agenda;    // tab "Agendamento (Lembretes)"
        QWidget* xml;       // tab "XML NFe"
        QBoxLayout* itens;  // the line buttons' row: labels and the XML import
    };
    PurchaseHandOffs(TFCadCompra* editor, const Places& places);

    static constexpr int kTela = 262;
    static constexpr int kOrigem = 3;
    static const QString kProgramaNFe;
    static const QString kFechaVisualizador;

    QPushButton* sbMovimento;       // "Gera Mov."
    QPushButton* sbApagaParc;       // "Excluir Parcelas"
    QPushButton* sbImprimir;        // "Imprimir Etiquetas"
    QPushButton* sbimpxml;          // "Imp. XML NF-e"
    QPushButton* btn_visualiza_xml; // "Visualiza Estrutura do XML da NF-e"
    QMenu* PopupEtiquetas;
    QAction* EtiquetaparaProdutos1;   // Letter, 30 labels
    QAction* EtiquetaparaProdutosa41; // A4, 33 labels
    MovementHandOff* Movimento;
    DocumentReminders* Lembretes;

    // The purchase shown changed (opening, a save, navigation).
    void Documento_Mostrado();
    // The editor closes.
    void Fecha();

    void sbImprimirClick();
    void EtiquetaparaProdutos1Click();
    void EtiquetaparaProdutosa41Click();
    void sbimpxmlClick();
    void btn_visualiza_xmlClick();

private:
    // The buttons whose windows belong to other subsystems follow the registrations.
    void atualizaBotoes();
    // The group's right for a button; false after telling the user.
    bool permitido(const char* botao);
    void imprimeEtiquetas(const QString& classe);
    // Writes the view request into row 1 of TBL_TEMP_NFE and commits it; false after telling the user.
    bool gravaSolicitacao(int compra);

    TFCadCompra* editor_;
};
