#pragma once

#include <QWidget>

class TFConfiguracao;

// "Campos Obrigatórios": which inputs of the contact and order editors must be filled, a page of
// choices for each editor. Its inputs are the editor's.
class ConfiguracaoSistemaObrigatorios : public QWidget {
public:
    explicit ConfiguracaoSistemaObrigatorios(TFConfiguracao* editor);
};
