#pragma once
// The add-in's one dialog of a kind, made on first use; Dispose() deletes it (before the
// module goes). A palette dialog derives its Instance and Dispose from it.
#include <QPointer>

template <class Dialog> class OneDialog {
public:
    static Dialog& Instance()
    {
        if (!s_instance)
            s_instance = new Dialog;
        return *s_instance;
    }
    static void Dispose() { delete s_instance.data(); }

private:
    static inline QPointer<Dialog> s_instance;
};
