#pragma once

#include <string>

#include "core/properties/page_fields.h"
#include "desktop/properties/property_page.h"

class QLineEdit;

// The Shader page: the names the exports use, with a read-only line that
// shows how the shaders will be referenced, updated on every keystroke.
class CPageShaderFile : public CPropertyPage, public ShaderPageFields {
    Q_OBJECT
public:
    explicit CPageShaderFile(QWidget* parent = nullptr);

    void DoDataExchange(CDataExchange& dx) override;
    void OnInitDialog() override;
    void UpdateReference();

    // How many shaders the names count to, for the check of their length:
    // the document's number of particles when the sheet opened.
    int m_nParticleCount = 1;
    // What follows the effect name in this layer's shader names ("" for the
    // first layer, "_<layer>" for the others).
    std::string m_strLayerPart;

private:
    bool m_bComposing = false;  // reading only to compose the reference line
    QLineEdit* m_pMapDir;       // 1014
    QLineEdit* m_pEffectName;   // 1015
    QLineEdit* m_pEditorImage;  // 1016
    QLineEdit* m_pReference;    // 1018
};
