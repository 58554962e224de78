#include "desktop/properties/data_exchange.h"

#include "core/fields/field_table.h"

#include <QComboBox>
#include <QLineEdit>

#include "core/colour/layer_colour.h"
#include "core/fields/number_text.h"
#include "desktop/platform/ui_services.h"
#include "desktop/properties/property_page.h"

namespace {

// Only a text that differs is replaced, so an edit whose text stays the same
// keeps its caret.
void Show(QLineEdit* edit, const QString& text) {
    if (edit->text() != text) edit->setText(text);
}

std::string TextOf(const QLineEdit* edit) { return edit->text().toStdString(); }

// A string of the document as a control shows it: UTF-8 where it is that,
// otherwise its bytes as Latin-1 (files made on Windows often hold them), so
// that every byte shows as a character of its own.
QString Displayed(const std::string& bytes) {
    const QString utf8 = QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
    if (utf8.toUtf8() == QByteArray::fromStdString(bytes)) return utf8;
    return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// What a control's text puts back into the document: the bytes it came
// from when the user left it as shown, else the text in UTF-8.
void ReadBack(const QString& text, std::string& value) {
    if (text == Displayed(value)) return;
    value = text.toUtf8().toStdString();
}

}  // namespace

void CDataExchange::Fail(const std::string& message) {
    UiServices::Instance().Message(&m_page, QString::fromStdString(message),
                                   UiServices::Icon::Warning);
    m_page.SetFailedControl(m_pLastControl);
    m_page.FocusFailedControl();
    throw Failed{};
}

void CDataExchange::Text(QLineEdit* edit, float& value) {
    m_pLastControl = edit;
    if (!m_bSaveAndValidate) {
        Show(edit, QString::fromStdString(vexlume::FormatGeneral6(value)));
        return;
    }
    std::optional<float> read = vexlume::ParseFloatField(TextOf(edit));
    if (!read) Fail(vexlume::kEnterNumber);
    value = *read;
}

void CDataExchange::Text(QLineEdit* edit, int& value) {
    m_pLastControl = edit;
    if (!m_bSaveAndValidate) {
        Show(edit, QString::number(value));
        return;
    }
    std::optional<int> read = vexlume::ParseIntField(TextOf(edit));
    if (!read) Fail(vexlume::kEnterInteger);
    value = *read;
}

void CDataExchange::Text(QLineEdit* edit, std::string& value) {
    m_pLastControl = edit;
    if (!m_bSaveAndValidate)
        Show(edit, Displayed(value));
    else
        ReadBack(edit->text(), value);
}

void CDataExchange::GameText(vexlume::EffectField field, const std::string& value) {
    if (!m_bSaveAndValidate) return;
    if (auto problem = vexlume::CheckField(field, value)) Fail(*problem);
}

void CDataExchange::ShaderNames(const std::string& mapFolder, const std::string& effectName,
                                std::int64_t count) {
    if (!m_bSaveAndValidate) return;
    if (auto problem = vexlume::CheckShaderNames(mapFolder, effectName, count)) Fail(*problem);
}

void CDataExchange::ComboText(QComboBox* box, std::string& value) {
    m_pLastControl = box;
    if (m_bSaveAndValidate) {
        ReadBack(box->currentText(), value);
        return;
    }
    const QString text = Displayed(value);
    const int entry = box->findText(text, Qt::MatchStartsWith);  // case ignored
    const QString shown = entry >= 0 ? box->itemText(entry) : text;
    if (box->currentText() == shown) return;
    if (entry >= 0) box->setCurrentIndex(entry);
    box->setEditText(shown);
}

void CDataExchange::Shape(QComboBox* box, vexlume::TweenShape& shape) {
    m_pLastControl = box;
    if (m_bSaveAndValidate) {
        shape = static_cast<vexlume::TweenShape>(box->currentData().toInt());
        return;
    }
    const int entry = box->findData(static_cast<int>(shape));
    box->setCurrentIndex(entry >= 0 ? entry : 0);
}

void CDataExchange::Colour(QLineEdit* edit, vexlume::Rgb& colour) {
    m_pLastControl = edit;
    if (!m_bSaveAndValidate) {
        Show(edit, QString::fromStdString(vexlume::ColourText(colour)));
        return;
    }
    const std::optional<vexlume::Rgb> read = vexlume::ParseColour(TextOf(edit));
    if (!read) Fail(vexlume::kEnterColour);
    colour = *read;
}

void CDataExchange::Range(double value, const char* id) {
    if (!m_bSaveAndValidate) return;
    if (auto problem = vexlume::RangeProblem(vexlume::Field(id), value)) Fail(*problem);
}
