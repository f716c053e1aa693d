#pragma once

#include "Query.h"
#include "TFormU.h"

#include <QObject>
#include <QString>

class QPainter;
class QRect;
class QToolButton;
class QWidget;
class TFCadDocumento;
namespace ui {
class DbGrid;
class GradientHeader;
} // namespace ui

// What a document's reminders take from it: their origin code and the document's contact and vehicle.
struct DocumentRemindersConfig {
    int origem = 0;
    QString colCliente = "CHCLIENTE";
    QString colVeiculo; // empty: the document has no vehicle
};

// The reminders tab of a document editor: the agenda rows whose origin is the document, a new one filled
// from the saved document, opened in the appointment editor, and deleted at once.
class DocumentReminders : public QObject {
    Q_OBJECT
public:
    // Fills `tab` with the header strip, its buttons and the grid.
    DocumentReminders(TFCadDocumento* editor, DocumentRemindersConfig config, QWidget* tab);

    // The document shown changed: its reminders.
    void Documento_Mostrado();
    void spinclui_agendaClick();
    void spedita_agendaClick();
    void spexclui_agendaClick();

    // Draws the yes or no picture for "S" or "N" `deslocamento` pixels into the cell, nothing for any
    // other value; the cell's letter is never drawn.
    static bool Desenha_SimNao(QPainter* painter, const QRect& cell, const QString& valor, int deslocamento);

    db::Query qryagenda;
    ui::GradientHeader* header;
    QToolButton* SpeedButton6;
    QToolButton* SpeedButton7;
    QToolButton* SpeedButton8;
    QToolButton* SpeedButton9;
    QToolButton* spinclui_agenda;
    QToolButton* spedita_agenda;
    QToolButton* spexclui_agenda;
    ui::DbGrid* DBGrid_agenda;

private:
    // Posts a document being edited; false when its checks refused.
    bool salvaDocumento();
    // The document's rights and the agenda's right for `agenda`; false after telling.
    QList<Direito> direitos(db::WriteKind agenda);
    int documento() const;
    void reabre(const QVariant& posicao);

    TFCadDocumento* editor_;
    DocumentRemindersConfig config_;
};
