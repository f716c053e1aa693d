#pragma once

#include "Money.h"

#include <QDate>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

class QAction;
class QMenu;
class QToolButton;

// The document a list makes titles from: its origin letter ("O" order, "V" sale), key and the values
// each title editor is prefilled with. A due date left invalid is not handed over.
struct TituloOrigem {
    QString origemGeral;
    int chOrigem = 0;
    QVariant codCliente;
    db::Money valor;
    QVariant codCondPag;
    QDate vencimentoBoleto;
    QDate vencimentoRecibo;
    QDate vencimentoDuplicata; // trade bill and promissory note
    QString descricaoBoleto;
    QString origemRecibo;
    QString numDocRecibo;
};

// "Gera Faturamento" of a document list: its menu "Gera Boleto", "Gera Recibo", "Gera Duplicata", "Gera Nota
// Promissória". Each entry looks for a title of the document first (a slip not cancelled) and offers to
// show the first one found; a new slip is refused while an installment of the document is on a live slip;
// otherwise it opens the title editor (through the form registry) prefilled from the document. An entry is
// disabled while its editor is not registered, the button while none is.
class Gera_Titulo_Origem : public QObject {
    Q_OBJECT
public:
    enum class Titulo { Boleto, Recibo, Duplicata, NotaPromissoria };
    // `atual` gives the list's current document, nothing on an empty list.
    using Documento = std::function<std::optional<TituloOrigem>()>;

    Gera_Titulo_Origem(QToolButton* botao, Documento atual, QWidget* parent);

    QToolButton* sb_rec_dup_boleto;
    QMenu* PopupMenu_titulos;
    QAction* MenuItem1;           // "Gera Boleto"
    QAction* GeraRecibo1;         // "Gera Recibo"
    QAction* GeraDuplicata1;      // "Gera Duplicata"
    QAction* GeraNotaPromissria1; // "Gera Nota Promissória"

    static QString classeEditor(Titulo titulo);
    // Makes or shows the title of the current document.
    void gera(Titulo titulo);

private:
    void atualizaBotoes();
    QAction* acao(Titulo titulo) const;

    Documento atual_;
};
