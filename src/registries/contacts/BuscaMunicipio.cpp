/*
 * Turns a small set of names and texts into a ready lookup: it binds the field, builds the search
 * statement and installs the not-found handler.
 */
#include "BuscaMunicipio.h"

#include "GeralU.h"
#include "LookupFieldU.h"

#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

// The %1 is left in the text for the lookup to fill. With semExterior set, the code 9999999 is
// filtered out ahead of the name condition.
QString BuscaMunicipio::sql() const {
    return QStringLiteral("Select distinct MUNICIPIO as Cod_Municipio, MUNICIPIO_NOME AS Nome_Municipio, "
                          "NOME_UF AS UF\rFROM TBL_NF_MUNICIPIO_IBGE \rWHERE ") +
           (semExterior ? QStringLiteral("MUNICIPIO<>'9999999' AND ") : QString()) +
           QStringLiteral("UPPER(MUNICIPIO_NOME) LIKE UPPER(%1)\rORDER BY MUNICIPIO");
}

void BuscaMunicipio::configura(TLookupField* lk, db::Query* owner) const {
    lk->setObjectName(nome);
    lk->bind(owner, campo);
    lk->SqlPesquisa = sql();
    lk->Colunas = QStringLiteral("Cod_Municipio;Nome_Municipio;UF");
    lk->CampoChave = QStringLiteral("Cod_Municipio");
    lk->CampoLocalizar = QStringLiteral("Nome_Municipio");
    lk->TituloPesquisa = QStringLiteral("Municipios selecinados");
    lk->Rotulo = rotulo;
    lk->TabelaDescricao = QStringLiteral("TBL_NF_MUNICIPIO_IBGE");
    lk->CampoDescricao = QStringLiteral("MUNICIPIO_NOME");
    lk->CampoChaveDescricao = QStringLiteral("MUNICIPIO");
    lk->sbNovo->hide();
    lk->lbDica->setText(QStringLiteral("Filtro(F3)"));
    // With the label "Cidade" and the default middle part, the text starts "Cidade não
    // encontrado(a)!" and ends "ao lado do campo Cidade para pesquisar!".
    const QString texto = rotulo + aviso + rotulo + QStringLiteral(" para pesquisar!");
    // The handler keeps copies of the text and the callback, so it still works after this object
    // is gone. Focus is set last, after the callback has cleared its own fields.
    const std::function<void()> depois = limpa;
    lk->NaoEncontrado = [lk, texto, depois] {
        Mensagem(texto, MessageKind::Alerta);
        lk->Limpar();
        if (depois) depois();
        lk->edLookup->setFocus();
    };
}
