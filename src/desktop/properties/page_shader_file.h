#pragma once

#include <string>

#include "desktop/properties/property_page.h"

class QLineEdit;

// The Shader page: the names the exports use, with a read-only line that
// shows how the shaders will be referenced, updated on every keystroke. Its
// controls are its layout's (sheet_pages::ShaderPage).
class ShaderFilePage : public PropertyPage {
    Q_OBJECT
public:
    explicit ShaderFilePage(QWidget* parent = nullptr);

    void OnInitDialog() override;
    void UpdateReference();

    // The line that shows how the shaders are referenced: composed by the
    // page, never part of the emitter.
    std::string referenceText;

    // How many shaders the names count to, for the check of their length:
    // the document's number of particles when the sheet opened.
    int particleCount = 1;
    // What follows the effect name in this layer's shader names ("" for the
    // first layer, "_<layer>" for the others).
    std::string layerPart;

protected:
    // While the reference line follows the typing, the text is read as it
    // stands; the game's rules are checked when the page is left or applied.
    bool ChecksGameTexts() const override { return !m_composing; }
    void AfterExchange(bool read) override;
    // Typing here composes the reference line; it does not enable Apply.
    void FieldEdited() override { UpdateReference(); }

private:
    bool m_composing = false;  // reading only to compose the reference line
    QLineEdit* m_mapDir = nullptr;
    QLineEdit* m_reference = nullptr;
};
