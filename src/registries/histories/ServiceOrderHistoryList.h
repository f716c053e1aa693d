#pragma once

#include "LtModeloU.h"

#include "Query.h"

#include <functional>

class QComboBox;

// What a service-order history declares: its list (the chosen row as :cod), the chooser's query (key
// CODIGO, the shown text in its first column) and label, and the value columns a group "F" does not see.
struct ServiceOrderHistorySpec {
    ListSpec list;
    QString fixedFilter; // the join and the chosen row, kept under every user filter
    QString chooserSql;
    QString chooserLabel;
    QStringList valueColumns;
};

// The service orders of one contact or vehicle, newest first, chosen in a drop-down keyed by code (rows
// sharing a name or plate are each reachable). "Editar" opens the service-order editor on the row, and
// "Excluir" runs the order deletion the service-order subsystem installs; each is disabled until then.
class ServiceOrderHistoryList : public TFLtModelo {
    Q_OBJECT
public:
    explicit ServiceOrderHistoryList(const ServiceOrderHistorySpec& spec);

    static constexpr const char* Classe_Editor = "TFCadOS";
    // Deletes a service order with everything that belongs to it, in one transaction.
    // The deletion of an order by the window `janela`: its rights first, then `pergunta` (the list's final
    // question), then its own questions and its one transaction.
    using ExclusaoOS = std::function<void(TForm* janela, int codigo, const std::function<bool()>& pergunta)>;
    static void setExclusaoOS(ExclusaoOS exclusao);
    static bool hasExclusaoOS();

    QComboBox* cbEscolha;
    db::Query qryEscolha;

    // The row chosen in the drop-down; the list is read for it.
    void escolher(int index);

protected:
    void spExcluirClick() override;
    void FormShow() override;
    void FormClose() override;
    bool FormKeyDown(QKeyEvent* e) override;

private:
    void updateButtons();

    ServiceOrderHistorySpec spec_;
};
