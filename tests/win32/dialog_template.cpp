/*
 * Parses a DIALOGEX resource of the running executable into a DialogTemplate, so tests can check
 * sizes, texts, styles and fonts against what the dialog manager would create. Reader walks the
 * raw bytes with a bounds check on every read and turns an overrun into a failure flag instead of
 * reading past the end. LoadDialogTemplate reads the header, the font block when the style has
 * one, then each control record, and rejects the whole template if any read ran short.
 */
#include "tests/win32/dialog_template.h"

#include <cstring>

namespace {

class Reader {
public:
    Reader(const unsigned char* data, std::size_t size) : m_data(data), m_size(size) {}
    bool Ok() const { return m_ok; }
    template <class T>
    T Read() {
        T value{};
        // Once a read fails m_ok never becomes true again and the value is zero, so the caller
        // need only check Ok once at the end.
        if (m_at + sizeof(T) > m_size) {
            m_ok = false;
            return value;
        }
        // memcpy copies without depending on the alignment of m_data + m_at.
        std::memcpy(&value, m_data + m_at, sizeof(T));
        m_at += sizeof(T);
        return value;
    }
    std::wstring String() {
        std::wstring s;
        // Reads UTF-16 units up to the terminating 0, which is consumed but not stored; a failed
        // read also ends the loop.
        for (wchar_t c = static_cast<wchar_t>(Read<WORD>()); m_ok && c; c = static_cast<wchar_t>(Read<WORD>()))
            s.push_back(c);
        return s;
    }
    // A string or an ordinal (0xFFFF followed by the number).
    std::wstring StringOrOrdinal(int* ordinal) {
        const WORD first = Read<WORD>();
        // An ordinal comes back as "#" and the number: 0xFFFF followed by 0x0082 gives "#130" and
        // sets *ordinal to 130.
        if (first == 0xFFFF) {
            const WORD number = Read<WORD>();
            if (ordinal) *ordinal = number;
            return L"#" + std::to_wstring(number);
        }
        // A lone 0 means neither a name nor an ordinal; *ordinal is left untouched.
        if (first == 0) return {};
        std::wstring s(1, static_cast<wchar_t>(first));
        return s + String();
    }
    // Rounds up to a multiple of 4 counted from the start of the data: 13 becomes 16, 16 stays 16.
    void AlignDword() { m_at = (m_at + 3) & ~static_cast<std::size_t>(3); }
    // No bounds check here; a skip past the end makes the next Read fail.
    void Skip(std::size_t n) { m_at += n; }

private:
    const unsigned char* m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
    bool m_ok = true;
};

// Predefined control classes are stored as ordinals 0x80 to 0x85; any other number keeps the "#"
// form.
std::wstring ClassOfOrdinal(int ordinal) {
    switch (ordinal) {
    case 0x80: return L"Button";
    case 0x81: return L"Edit";
    case 0x82: return L"Static";
    case 0x83: return L"ListBox";
    case 0x84: return L"ScrollBar";
    case 0x85: return L"ComboBox";
    default: return L"#" + std::to_wstring(ordinal);
    }
}

} // namespace

const TemplateControl* DialogTemplate::Find(int id) const {
    for (const auto& c : controls)
        if (c.id == id) return &c;
    return nullptr;
}

std::optional<DialogTemplate> LoadDialogTemplate(int id) {
    HMODULE module = GetModuleHandleW(nullptr);
    HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(5)); // RT_DIALOG
    if (!found) return std::nullopt;
    HGLOBAL loaded = LoadResource(module, found);
    const auto* data = static_cast<const unsigned char*>(LockResource(loaded));
    if (!data) return std::nullopt;
    Reader r(data, SizeofResource(module, found));
    DialogTemplate t;
    r.Read<WORD>();                                    // version
    // In the extended form the second word is the 0xFFFF signature; a classic template has other
    // data there and is rejected.
    if (r.Read<WORD>() != 0xFFFF) return std::nullopt; // not the extended form
    r.Read<DWORD>();                                   // help ID
    r.Read<DWORD>();                                   // extended style
    t.style = r.Read<DWORD>();
    const WORD count = r.Read<WORD>();
    // The dialog's x and y are read only to step over them.
    r.Read<short>();
    r.Read<short>();
    t.cx = r.Read<short>();
    t.cy = r.Read<short>();
    r.StringOrOrdinal(&t.menu);
    r.StringOrOrdinal(nullptr); // window class
    t.title = r.String();
    // The font block is present only with one of these styles; reading it otherwise would shift
    // every control record.
    if (t.style & (DS_SETFONT | DS_FIXEDSYS)) {
        t.pointSize = r.Read<WORD>();
        r.Read<WORD>(); // weight
        r.Read<BYTE>(); // italic
        t.charset = r.Read<BYTE>();
        t.face = r.String();
    }
    for (WORD i = 0; i < count && r.Ok(); ++i) {
        // Each control record starts on a DWORD boundary after the strings of the record before
        // it.
        r.AlignDword();
        TemplateControl c;
        r.Read<DWORD>(); // help ID
        r.Read<DWORD>(); // extended style
        c.style = r.Read<DWORD>();
        c.x = r.Read<short>();
        c.y = r.Read<short>();
        c.cx = r.Read<short>();
        c.cy = r.Read<short>();
        c.id = static_cast<int>(r.Read<DWORD>());
        int ordinal = 0;
        c.className = r.StringOrOrdinal(&ordinal);
        // A predefined class number becomes its name; for a class given by name the ordinal stays
        // 0 and the name is kept.
        if (ordinal) c.className = ClassOfOrdinal(ordinal);
        c.text = r.StringOrOrdinal(nullptr);
        // The word gives the size of the creation data that follows; those bytes are skipped
        // unread.
        r.Skip(r.Read<WORD>()); // creation data
        t.controls.push_back(c);
    }
    if (!r.Ok()) return std::nullopt;
    return t;
}
