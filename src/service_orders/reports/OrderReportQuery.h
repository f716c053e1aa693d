#pragma once

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

#include <optional>

namespace db {
class Query;
}

// The statements of the service-order report dialogs: the choices go in, SQL text with bound parameters
// comes out. Names, plates, numbers and dates are always parameters.
class OrderReportQuery {
public:
    struct Period {
        QDate inicio, fim;
    };
    // The sort key chosen (index into the dialog's list; -1 none) and the direction.
    struct Order {
        int chave = -1;
        bool descendente = false;
    };

    struct ListagemChoices {
        std::optional<QString> cliente, placa, funcionario;
        std::optional<Period> periodo;
        bool pendente = false, pagas = false, naoPagas = false;
        Order ordem;
    };
    enum class Pagamento { Pagas, NaoPagas, Todas };
    struct LucroChoices {
        std::optional<int> numero;
        Pagamento pagamento = Pagamento::Todas;
        std::optional<QString> cliente, placa;
        std::optional<Period> periodo;
        Order ordem;
    };
    struct ServicoCliChoices {
        std::optional<QVariant> cliente; // the contact's key
        std::optional<Period> periodo;
        Order ordem;
    };

    QString sql;
    QList<QPair<QString, QVariant>> params;

    // Sets the statement on the (closed) query and binds the parameters.
    void applyTo(db::Query& query) const;

    static OrderReportQuery listagem(const ListagemChoices& c);
    static OrderReportQuery lucro(const LucroChoices& c);
    static OrderReportQuery servicoCli(const ServicoCliChoices& c);

    // Captions of the sort keys, in the dialogs' order.
    static const QStringList& ordensOS();      // listing and profit
    static const QStringList& ordensServico(); // services done

private:
    void add(const QString& condition, const QString& name, const QVariant& value);
    void addPeriod(const std::optional<Period>& p, const QString& column);
};
