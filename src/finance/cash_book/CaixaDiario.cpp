/*
 * Holds the rules for a cash line and the day's balance as plain functions without state or
 * database access. Debits carry a negative sign, and the balance relies on that by adding its
 * three figures.
 */
#include "CaixaDiario.h"

#include "DisplayFormat.h"

namespace CaixaDiario {

// Tests type, description and value in that order and reports the first failure, so the user sees
// one message at a time.
Falha confere(const QString& tipo, const QString& descricao, db::Money valor) {
    if (tipo != "C" && tipo != "D") return Falha::Tipo;
    if (descricao.trimmed().isEmpty()) return Falha::Descricao;
    if (valor == db::Money()) return Falha::Valor;
    return Falha::Nenhuma;
}

QString mensagem(Falha falha) {
    switch (falha) {
    case Falha::Tipo:
        return "O \"Tipo\" deve ser C (Crédito) ou D (Débito)!";
    case Falha::Descricao:
        return "Campo \"Descrição\" vazio!";
    case Falha::Valor:
        return "Campo \"Valor\" vazio!";
    case Falha::Nenhuma:
        break;
    }
    return {};
}

db::Money valorComSinal(const QString& tipo, db::Money valor) {
    if ((tipo == "C" && valor < db::Money()) || (tipo == "D" && valor > db::Money())) return -valor;
    return valor;
}

db::Money valor(const QVariant& coluna) {
    // A null column counts as zero, so a sheet with empty totals still has a balance.
    if (!coluna.isValid() || coluna.isNull()) return {};
    if (coluna.metaType() == QMetaType::fromType<db::Money>()) return coluna.value<db::Money>();
    return db::Money::fromDouble(coluna.toDouble());
}

db::Money saldo(const QVariant& anterior, const QVariant& entrada, const QVariant& saida) {
    // With an opening 100, inflow 50 and outflow -30 the balance is 120.
    return valor(anterior) + valor(entrada) + valor(saida);
}

QString diaSemana(const QDate& data) {
    static const char* const kDias[] = {"Domingo",      "Segunda-Feira", "Terça-Feira", "Quarta-Feira",
                                        "Quinta-Feira", "Sexta-Feira",   "Sábado"};
    // Qt numbers Monday 1 to Sunday 7, and 7 % 7 = 0 puts Sunday at the head of the table.
    return data.isValid() ? QString::fromUtf8(kDias[data.dayOfWeek() % 7]) : QString();
}

QString texto(db::Money valor) {
    static const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    return report::DisplayFormat::format(QVariant::fromValue(valor), "#.00", br);
}

} // namespace CaixaDiario
