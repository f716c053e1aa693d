#pragma once

#include "Money.h"

#include <QHash>
#include <QString>
#include <QVariant>

namespace db {
class Transaction;
}

// A new NF-e built from its origin document (sale "V", service order "O", goods entry or return "C"):
// the header filled from the document, the NF-e configuration and the recipient, then written with its
// key, the document's link and the document's lines as items, all on the caller's transaction.
namespace NfeCriacao {

struct Documento {
    QString origem; // "V", "O", "C"
    int codigo = 0;
    QVariant parte; // customer, or the supplier of a goods entry
    QVariant condicao;
    int transportadora = 0;
    QString modFrete;
    QString tipoSaida; // "V" or "D" (a goods entry's TIPO)
    QVariant vendedor;
    db::Money valor; // the amount the additional text shows
    // What the note should be worth: the sale's value, the order's products, the entry's TOTAL_NF (the
    // value of its movement).
    db::Money total;
    QVariant numeroExcluido; // NFEDEL_NNF_B08
};

struct Configuracao {
    QString ufCodigo;                   // UF_COD_B02
    QString municipio;                  // CODMUNICIPIO_C10
    QHash<QString, QVariant> naturezas; // CFOP_* column -> nature key
    QHash<QString, QString> textos;     // INF_COMP_* column -> text
};

// The recipient's destination municipality and the state code of its IBGE row (empty when unknown).
struct Destinatario {
    QString municipio;
    QString ufCodigo;
};

struct Entrada {
    Documento documento;
    Configuracao configuracao;
    Destinatario destinatario;
    QString condicao; // the payment condition's description
    QString vendedor; // the seller's trade name, empty without one
    bool reaproveita = false;
    int usuario = 0;
};

struct Cabecalho {
    QString ORIGEM;
    int CHORIGEM = 0;
    QVariant CHCLIENTE;
    QVariant CHCONDPAG;
    QString HISTORICO;
    QVariant CHTRANSPORTADORA; // invalid for none
    QString MODFRETE_X02;
    int TPNF_B11 = 1;
    QString TIPO_SAIDA;
    QString NFE_DESTINO;
    QVariant CHNATOP_B04; // invalid for none
    int TIPO_PAG_B05 = 1;
    QString INFCLP_Z03;
    QVariant NNF_B08; // invalid for none
    QString CODMUNICIPIO_FG_B12;
    int CHUSUARIO = 0;
};

inline const QString kAguardandoValidacao = "NFE AGUARDANDO VALIDACAO";

// "DE" when the recipient's state code equals the emitter's, "FE" otherwise (an unknown one too), "EX"
// for the municipality "9999999".
QString regiao(const Destinatario& d, const QString& ufEmitente);
// The configuration column of the default nature; empty for a TIPO_SAIDA other than "V" and "D".
QString colunaNatureza(bool entrada, const QString& regiao, const QString& tipoSaida);
// The configuration column of the standard additional text; empty as above.
QString colunaTexto(bool entrada, const QString& tipoSaida);

Cabecalho preenche(const Entrada& e);

// Reads the document, the configuration row, the recipient and the names the header needs.
Entrada le(db::Transaction& t, const QString& origem, int chOrigem, bool reaproveita, int usuario);

struct Criacao {
    int codigo = 0;
    // The document already had a note (another workstation made it meanwhile): nothing was written and
    // `codigo` is that note.
    bool existente = false;
    QString aviso; // the import's notice, empty when none
    // The note's total differs from its document's: both figures and what to check; empty otherwise.
    QString diferenca;
};

// The notice when the note built from document `codigo` of `origem` is worth `nota` and the document
// `documento`; empty when they agree.
QString mensagemDiferenca(const QString& origem, int codigo, db::Money nota, db::Money documento);

// With the document's row locked: a document that has a note already keeps it; one without its kind is
// refused (mensagemSemTipo) with nothing written. Otherwise writes the note
// (key of GEN_COD_NFE, or the deleted note's key and number when reused), links the document to it and
// imports the document's lines. Nothing is committed here.
Criacao cria(db::Transaction& t, const QString& origem, int chOrigem, bool reaproveita, int usuario);

// Why `cria` refuses document `codigo` of `origem` whose kind (TIPO_SAIDA, a goods entry's TIPO) is
// neither "V" nor "D": its items would find no ICMS group.
QString mensagemSemTipo(const QString& origem, int codigo);

// "Esta O.S. já possui a NF-e ..." for a note found by `cria`.
QString mensagemExistente(const QString& origem, int nota);

} // namespace NfeCriacao
