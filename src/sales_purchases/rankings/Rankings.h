#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// What tells the five rankings apart: their dialog's filter, procedures and criteria, and their print's
// columns, blocks, shares and charts.
struct RankingSpec {
    enum class Soma { Quantidade, Venda, Outro };
    struct Coluna {
        const char* titulo;
        const char* campo;
        qreal left, width;
        Soma soma;
        const char* formatoSoma;
    };
    struct Criterio {
        const char* item;
        const char* ordem;
    };
    // A share: the listed sum of `campo` over the reference `referencia` (+ or − `segunda`).
    struct Porcentagem {
        const char* titulo;
        const char* campo;
        const char* referencia;
        const char* segunda = nullptr;
        int sinal = 0;
    };
    struct Grafico {
        const char* titulo;
        const char* campo;
    };

    int screen;
    const char* caption;
    const char* filtro;      // "Grupo (Produtos)", "Categoria", "Grupo Serviço"
    const char* filtroSql;   // the filter list
    const char* filtroChave; // its key column
    const char* periodo;
    const char* procedimento;
    const char* nome; // the name column
    bool cortaNome;   // names cut to 35 characters
    QStringList figuras;
    const char* tituloCriterios;
    std::vector<Criterio> criterios;

    const char* titulo;
    bool paisagem;
    const char* faixa;
    std::vector<Coluna> colunas;
    const char* tituloGrupo; // "Total do Grupo", "Total da Categoria"
    const char* linhasGrupo[2];
    const char* legendaGrupo;
    const char* tituloTotal;
    const char* linhasTotal[2];
    const char* legendaTotal;
    std::vector<Porcentagem> porcentagens;
    std::vector<Grafico> graficos;

    static const RankingSpec& estoque();
    static const RankingSpec& cliente();
    static const RankingSpec& clienteEstServ();
    static const RankingSpec& clienteServico();
    static const RankingSpec& servico();
};
