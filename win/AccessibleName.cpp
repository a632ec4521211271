/*
 * Lets a control give a screen reader a name of the program's choosing while every other
 * accessible answer stays the system's. SetAccessibleName keeps the name as a heap string, stored
 * both as a window property, so a later call can find and overwrite it, and as the data of a
 * window subclass, so NamedProcedure can read it. On each request for the client object,
 * NamedProcedure wraps the system's standard object in a new NamedAccessible, which forwards every
 * call but the control's own name. WM_NCDESTROY removes the subclass and the property and frees
 * the string.
 */
#include "AccessibleName.h"

#include <commctrl.h>
#include <oleacc.h>

#include <string>

#include "WideText.h"

namespace win {

namespace {

// The system's object of the control, with every answer its own but the name.
class NamedAccessible final : public IAccessible {
  public:
    // Takes over the reference to standard that CreateStdAccessibleObject returned; it is given up
    // only when this object's own count reaches zero. The name is a copy, so renaming the control
    // later leaves objects already handed out unchanged.
    NamedAccessible(IAccessible* standard, std::wstring name)
        : standard_(standard), name_(std::move(name)) {}

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
        if (object == nullptr) {
            return E_POINTER;
        }
        // IAccessible derives from IDispatch, which derives from IUnknown, so one pointer answers
        // all three; any other interface gets E_NOINTERFACE here rather than being asked of the
        // standard object.
        if (id == __uuidof(IUnknown) || id == __uuidof(IDispatch) || id == __uuidof(IAccessible)) {
            *object = static_cast<IAccessible*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // Interlocked, so the count stays right if references are taken and dropped on different
    // threads.
    ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&references_); }
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG left = InterlockedDecrement(&references_);
        // The last reference: the standard object's reference is released before the wrapper
        // deletes itself, the only way it is destroyed, since the destructor is private.
        if (left == 0) {
            standard_->Release();
            delete this;
        }
        return left;
    }

    // IDispatch
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        return standard_->GetTypeInfoCount(count);
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override {
        return standard_->GetTypeInfo(index, locale, info);
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID id, LPOLESTR* names, UINT count, LCID locale,
                                            DISPID* ids) override {
        return standard_->GetIDsOfNames(id, names, count, locale, ids);
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID member, REFIID id, LCID locale, WORD flags,
                                     DISPPARAMS* parameters, VARIANT* result, EXCEPINFO* exception,
                                     UINT* wrong) override {
        return standard_->Invoke(member, id, locale, flags, parameters, result, exception, wrong);
    }

    // IAccessible
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
        return standard_->get_accParent(parent);
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override {
        return standard_->get_accChildCount(count);
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** dispatch) override {
        return standard_->get_accChild(child, dispatch);
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
        // Only the control itself, CHILDID_SELF as VT_I4, gets the stored name; a child element
        // such as lVal 3 keeps the standard object's name.
        if (child.vt == VT_I4 && child.lVal == CHILDID_SELF) {
            if (name == nullptr) {
                return E_POINTER;
            }
            *name = SysAllocStringLen(name_.data(), static_cast<UINT>(name_.size()));
            return *name != nullptr ? S_OK : E_OUTOFMEMORY;
        }
        return standard_->get_accName(child, name);
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
        return standard_->get_accValue(child, value);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override {
        return standard_->get_accDescription(child, description);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
        return standard_->get_accRole(child, role);
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
        return standard_->get_accState(child, state);
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override {
        return standard_->get_accHelp(child, help);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override {
        return standard_->get_accHelpTopic(file, child, topic);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override {
        return standard_->get_accKeyboardShortcut(child, shortcut);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override {
        return standard_->get_accFocus(child);
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override {
        return standard_->get_accSelection(children);
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
        return standard_->get_accDefaultAction(child, action);
    }
    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override {
        return standard_->accSelect(flags, child);
    }
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height,
                                          VARIANT child) override {
        return standard_->accLocation(left, top, width, height, child);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override {
        return standard_->accNavigate(direction, start, end);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(long left, long top, VARIANT* child) override {
        return standard_->accHitTest(left, top, child);
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
        return standard_->accDoDefaultAction(child);
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override {
        return standard_->put_accName(child, name);
    }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
        return standard_->put_accValue(child, value);
    }

  private:
    // Private, so the object can only be deleted by Release.
    ~NamedAccessible() = default;

    IAccessible* const standard_;
    const std::wstring name_;
    // Starts at one, the reference of whoever created it; NamedProcedure gives that one up once
    // LresultFromObject has taken its own.
    LONG references_ = 1;
};

constexpr UINT_PTR kSubclass = 0x4e414d45;  // "NAME"
constexpr const wchar_t* kNameProperty = L"EnchantAccessibleName";

// data is the std::wstring pointer that SetAccessibleName passed to SetWindowSubclass.
LRESULT CALLBACK NamedProcedure(HWND control, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                DWORD_PTR data) {
    auto* name = reinterpret_cast<std::wstring*>(data);
    switch (message) {
        case WM_GETOBJECT:
            // OBJID_CLIENT is a negative 32-bit value, so only the low 32 bits of lParam are
            // compared; window, non-client and other object IDs go on to the default processing.
            if (static_cast<LONG>(lParam) == static_cast<LONG>(OBJID_CLIENT)) {
                // The object goes to the screen reader through COM, which this thread may not
                // have started yet; it stays started with the thread.
                static thread_local const HRESULT com =
                    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
                (void)com;
                IAccessible* standard = nullptr;
                // If the standard object cannot be made, the message falls through to default
                // processing and the control answers with the system's object, without the name.
                if (CreateStdAccessibleObject(control, OBJID_CLIENT, __uuidof(IAccessible),
                                              reinterpret_cast<void**>(&standard)) == S_OK) {
                    auto* named = new NamedAccessible(standard, *name);
                    // LresultFromObject takes its own reference for the client, so releasing the
                    // creator's reference next leaves the wrapper alive exactly as long as the
                    // client holds it.
                    const LRESULT result = LresultFromObject(__uuidof(IAccessible), wParam, named);
                    named->Release();
                    return result;
                }
            }
            break;
        // The control's last message: the name string lives as long as the subclass does, and
        // DefSubclassProc still runs after the removal.
        case WM_NCDESTROY:
            RemoveWindowSubclass(control, NamedProcedure, kSubclass);
            RemovePropW(control, kNameProperty);
            delete name;
            break;
        default:
            break;
    }
    return DefSubclassProc(control, message, wParam, lParam);
}

}  // namespace

void SetAccessibleName(HWND control, std::string_view name) {
    // Kept with the control too, to be named anew.
    if (auto* named = static_cast<std::wstring*>(GetPropW(control, kNameProperty))) {
        *named = Wide(name);
        return;
    }
    // Owned by the subclass from here on and freed in NamedProcedure's WM_NCDESTROY.
    auto* named = new std::wstring(Wide(name));
    SetPropW(control, kNameProperty, named);
    SetWindowSubclass(control, NamedProcedure, kSubclass, reinterpret_cast<DWORD_PTR>(named));
}

}  // namespace win
