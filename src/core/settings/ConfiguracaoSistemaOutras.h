#pragma once

#include <QWidget>

class TFConfiguracao;

// "Outras Configurações": the order's copies and notes, the birthday reminder, the report footer and
// the print and discount limits. Its inputs are the editor's.
class ConfiguracaoSistemaOutras : public QWidget {
public:
    explicit ConfiguracaoSistemaOutras(TFConfiguracao* editor);
};
