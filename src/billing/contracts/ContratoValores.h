#pragma once

#include "Money.h"
#include "OdtDocument.h"

#include <QDate>
#include <QString>

#include <array>

namespace db {
class Database;
class Query;
} // namespace db

// The contract as the editor shows it, saved or not. A key of 0 is an empty party.
struct ContratoDados {
    int codigo = 0; // 0: not saved yet
    QDate dtCadastro;
    QDate dtValidade;
    int chContratante = 0;
    std::array<int, 5> chRepresentantes{}; // CHCONTRATANTE_REP1 .. CHCONTRATANTE_REP5
    int chFiador1 = 0;
    int chFiador2 = 0;
    int prazoNotificacaoHoras = 0;
    db::Money multaDevolucao;
    db::Money jurosMoratorios;
    int prazoRecompraTitulosHoras = 0;
    db::Money txAdvaloremInferior;
    db::Money txAdvaloremSuperior;
    db::Money vlContrato;

    // The current row of a query over TBL_CONTRATO_FAC, as it stands (edits not yet posted included).
    static ContratoDados doRegistro(db::Query& registro);
};

// The tags of the contract document and their values, in the order they are filled: the factoring
// company, <DATA_CONTRATO>, its representative, the client, the client's representatives, the
// guarantors and the contract's own tags.
class ContratoValores {
public:
    explicit ContratoValores(db::Database& banco) : banco_(banco) {}

    // `hoje` dates <DATA_CONTRATO>.
    odt::TagValues tags(const ContratoDados& contrato, const QDate& hoje);

    // "#0.00" with a decimal comma.
    static QString valorTexto(db::Money valor);
    // Whole years from the registration to the validity; 0 unless the validity is after it.
    static int tempoContrato(const QDate& cadastro, const QDate& validade);
    static QString dataTexto(const QDate& data);
    // "CONTRATO DE FOMENTO MERCANTIL Nº ..." of the page footer.
    static QString rodape(const ContratoDados& contrato, const QString& nomeContratante);

private:
    db::Database& banco_;
};
