#pragma once

#include <cstdint>
#include <string>

#include "core/engine/game_names.h"
#include "core/model/emitter.h"

class CPropertyPage;
class QComboBox;
class QLineEdit;
class QWidget;

// One exchange between a page's fields and its controls, in one direction:
// showing (fields into controls) or reading (controls into fields, checked).
// A rejected value shows its message, puts the focus on its control with all
// text selected, and stops the read.
class CDataExchange {
public:
    CDataExchange(CPropertyPage& page, bool saveAndValidate)
        : m_bSaveAndValidate(saveAndValidate), m_page(page) {}

    void Text(QLineEdit* edit, float& value);
    void Text(QLineEdit* edit, int& value);
    void Text(QLineEdit* edit, std::string& value);
    // The blend box: shows the first entry that begins with the value (case
    // ignored), or the value itself; reads whatever text the box holds.
    void ComboText(QComboBox* box, std::string& value);
    // A shape box: its entries carry their shape as item data.
    void Shape(QComboBox* box, vexlume::TweenShape& shape);
    // A colour as "255 128 0"; read back from that or #RRGGBB.
    void Colour(QLineEdit* edit, vexlume::Rgb& colour);
    // The text the game must be able to read, for the field exchanged last;
    // acts only when reading.
    void GameText(vexlume::EffectField field, const std::string& value);
    // The longest shader name the exports would write; acts only when
    // reading, with the focus then on the control exchanged last.
    void ShaderNames(const std::string& mapFolder, const std::string& effectName,
                     std::int64_t count);
    // The range check of the field exchanged last, with the range and the
    // words of the field table's field `id`; it acts only when reading.
    void Range(double value, const char* id);

    bool m_bSaveAndValidate;

    // Thrown to stop a read at the rejected field.
    struct Failed {};

private:
    [[noreturn]] void Fail(const std::string& message);

    CPropertyPage& m_page;
    QWidget* m_pLastControl = nullptr;
};
