#pragma once

#include "Database.h"
#include "ModuloU.h"
#include "Query.h"
#include "RetFormulario.h"
#include "Transaction.h"

#include <QThread>

#include <optional>
#include <thread>
#include <utility>

// Writes a product line of note `nota` on the sheet taken, as the line windows do.
inline RetFormulario::Grava gravaPecaNF(db::Database& d, int nota, int produto) {
    return [&d, nota, produto](db::Transaction& t, int folha) {
        db::Query q(&d, &t);
        q.setSQL(
            "INSERT INTO TBL_PECA_NF (CHNF, CHPRODUTO, QTD, VL_UNIT, PORC_ICMS, CHFORMULARIO) VALUES (:NF, "
            ":P, 1, 10, 18, :F)");
        q.ParamByName("NF").setAsInteger(nota);
        q.ParamByName("P").setAsInteger(produto);
        q.ParamByName("F").setAsInteger(folha);
        q.ExecSQL();
    };
}

// Two workstations add a product line to note `nota` (two lines to a sheet) at the same moment: `esta`
// writes its line, and while that line is not yet committed another workstation, on its own attachment
// to `conexao`, adds one too. The sheets the two lines took: this one's, the other's.
inline std::pair<std::optional<int>, std::optional<int>>
linhasDeDuasEstacoes(db::Database& esta, const QString& conexao, int nota, int produto) {
    std::thread outra;
    std::optional<int> daOutra;
    const RetFormulario::Resultado desta =
        RetFormulario::aloca(esta, nota, true, 2, [&](db::Transaction& t, int folha) {
            gravaPecaNF(esta, nota, produto)(t, folha);
            if (outra.joinable()) return;
            outra = std::thread([&] {
                db::Database d;
                d.Open(TModulo::connectParams(conexao));
                daOutra = RetFormulario::aloca(d, nota, true, 2, gravaPecaNF(d, nota, produto)).formulario;
                d.Close();
            });
            QThread::msleep(400);
        });
    outra.join();
    return {desta.formulario, daOutra};
}
