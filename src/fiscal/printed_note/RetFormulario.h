#pragma once

#include <QString>
#include <functional>
#include <optional>

namespace db {
class Database;
class Transaction;
} // namespace db

// Sheet allocation of a printed note: the sheet that takes the next product or service line, on a
// transaction of its own. The note and the type's counter pair are locked before the sheet is chosen,
// and stay locked while a new sheet is numbered and the line is written on the chosen sheet, all in one
// transaction: two workstations never take the same note or form number, never fill a sheet past its
// capacity, and a refused sheet uses none.
class RetFormulario {
public:
    // The sheet taken, or the message that refused it.
    struct Resultado {
        std::optional<int> formulario;
        QString erro;
    };

    // Line capacities per sheet by type ("P", "S", "A"; anything else counts as "A"), as configured.
    struct Capacidade {
        int produto = 0;
        int servico = 0;
    };
    // The configuration items of a type.
    struct Itens {
        QString proxNf, proxForm, linhaProd, linhaServ;
    };
    static Itens itensDoTipo(const QString& tipo);

    static inline const QString kSegundaLinha =
        "Vá no menu Sistema/Configurações de Faturamento e faça a configuração.";
    static inline const QString kNotaInvalida = "Número de Nota Fiscal inválido!\n" + kSegundaLinha;
    static inline const QString kFormularioInvalido = "Número de Formulário inválido!\n" + kSegundaLinha;
    static inline const QString kOcupado =
        "Outra estação está numerando ou imprimindo um formulário desta nota; tente novamente.";

    // Writes the line on the sheet taken, on the allocation's transaction (run again when the attempt
    // is retried).
    using Grava = std::function<void(db::Transaction&, int folha)>;

    // The first open sheet of the note with room for the line (lowest NUM_NF), else a new sheet numbered
    // from the counters of the note's type; `grava` writes the line there before the commit.
    // capacidade: lines per sheet of that kind.
    static Resultado aloca(db::Database& database, int nota, bool produto, int capacidade,
                           const Grava& grava = {});
    // The same with the capacity configured for the note's type.
    static Resultado aloca(db::Database& database, int nota, bool produto, const Grava& grava = {});
};
