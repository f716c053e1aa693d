#pragma once

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace db {
class Query;
}

// The statements of the financial movement and cash-flow report dialogs: the choices go in, SQL text in
// the dialogs' order of conditions with every key and date bound as a parameter comes out.
class RelatorioFinanceiroSql {
public:
    enum class Tipo { Despesas, Receitas, Investimentos, Todos };
    enum class Situacao { Baixados, EmAberto, Todos };
    enum class Custodia { Todos, SobCustodia, EmAberto };
    struct Periodo {
        QDate inicio, fim;
    };
    // The sort key chosen (index into the dialog's list; -1 none) and the direction.
    struct Ordem {
        int chave = -1;
        bool descendente = false;
    };

    struct Movimentacao {
        Tipo tipo = Tipo::Despesas;
        Situacao situacao = Situacao::Baixados;
        std::optional<QVariant> contato, grupo, conta, banco, usuario, tipoFatura; // chosen keys
        Periodo periodo;
        Custodia custodia = Custodia::Todos;
        bool transferencias = false; // "Sim": the transfers between accounts too
        Ordem ordem;
    };
    struct Fluxo {
        Situacao situacao = Situacao::Baixados;
        std::optional<QVariant> contato, banco;
        Periodo periodo;
        Ordem ordem;
    };

    QString sql;
    QList<QPair<QString, QVariant>> params;

    // Sets the statement on the (closed) query and binds the parameters.
    void applyTo(db::Query& query) const;

    static RelatorioFinanceiroSql movimentacao(const Movimentacao& c);
    static RelatorioFinanceiroSql fluxo(const Fluxo& c);
    // The balance realized before `inicio` (settled or in custody), of one account when given.
    static RelatorioFinanceiroSql saldoAnterior(const QDate& inicio, const std::optional<QVariant>& banco);

    // Captions of the sort keys, in the dialogs' order.
    static const QStringList& ordensMovimentacao();
    static const QStringList& ordensFluxo();
    // The lookups of contacts and of financial accounts (shown name, then key).
    static const QString& lookupContatos();
    static const QString& lookupBancos();
    // The date column a situation lists by.
    static QString colunaData(Situacao s);

private:
    void add(const QString& condition);
    void add(const QString& condition, const QString& name, const QVariant& value);
    void addEscolha(const QString& condition, const QString& name, const std::optional<QVariant>& value);
    void addPeriodo(const QString& coluna, const Periodo& p);
    void addOrdem(const QStringList& colunas, const Ordem& o, const QString& padrao, bool padraoAoFim);
};
