#pragma once

#include <QIcon>
#include <QPixmap>

// The 32×32 pictures of the menu entries, the shortcut toolbar and the desktop icons (ImageAtalho).
// The index is what TBL_HABILITA_BOTOESMENU.INDEX_IMAGEM keeps.
enum ImagemAtalho {
    imgContato,
    imgVeiculo,
    imgOrcamento,
    imgOS,
    imgCompra,
    imgVenda,
    imgProduto,
    imgServico,
    imgComissao,
    imgAgenda,
    imgCalendario,
    imgLogoff,
    imgCasa,
    imgSair,
    imgFinanceiro,
    imgBanco,
    imgCheque,
    imgNota,
    imgFiscal,
    imgPesquisa,
    imgHistorico,
    imgRelatorio,
    imgGrafico,
    imgFerramenta,
    imgCalculadora,
    imgMidia,
    imgUsuario,
    imgConfig,
    imgBackup,
    imgSQL,
    imgEmpresa,
    imgJanelas,
    imgSobre,
    Quantidade_Imagens
};

// The picture of the index; an empty pixmap outside the list.
QPixmap Imagem_Atalho(int index);

// The program's icon: every window carries it (title bars, task bar, work-area windows).
QIcon Icone_Programa();
// The picture of the windows' help buttons: a question mark in a blue disc.
QIcon Icone_Ajuda();
