#pragma once

#include <QWidget>

class TFConfiguracao;

// "Sugeridos": the commission, ISS and budget defaults the documents suggest. Its inputs are the
// editor's.
class ConfiguracaoSistemaSugeridos : public QWidget {
public:
    explicit ConfiguracaoSistemaSugeridos(TFConfiguracao* editor);
};
