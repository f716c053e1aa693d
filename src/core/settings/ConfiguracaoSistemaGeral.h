#pragma once

#include <QWidget>

class TFConfiguracao;

// "Geral": the database, backup folder and initial login of Config.ini, with the local settings kept
// and written but never shown. Its inputs are the editor's.
class ConfiguracaoSistemaGeral : public QWidget {
public:
    explicit ConfiguracaoSistemaGeral(TFConfiguracao* editor);
};
