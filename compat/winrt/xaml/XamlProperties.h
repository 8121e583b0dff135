#pragma once

// The element classes' properties and events are all alike: each reads or writes one
// field of the node (a change lays the island out again) or adds and removes one handler.
// For the stand-in's sources only, after compat/winrt/xaml/XamlTree.h.

#define BRELO_XAML_PROPERTY(Class, Type, Name, field)                        \
    Type Class::Name() const { return nodeOf(node, #Class "." #Name).field; } \
    void Class::Name(Type value) const {                                     \
        XamlNode& target = nodeOf(node, #Class "." #Name);                   \
        target.field = value;                                                \
        changed(target);                                                     \
    }

#define BRELO_XAML_REFERENCE_PROPERTY(Class, Type, Name, field)              \
    Type Class::Name() const { return nodeOf(node, #Class "." #Name).field; } \
    void Class::Name(const Type& value) const {                              \
        XamlNode& target = nodeOf(node, #Class "." #Name);                   \
        target.field = value;                                                \
        changed(target);                                                     \
    }

#define BRELO_XAML_BRUSH_PROPERTY(Class, Name, field)                                               \
    Media::SolidColorBrush Class::Name() const {                                                    \
        return Media::SolidColorBrush(nodeOf(node, #Class "." #Name).field);                        \
    }                                                                                               \
    void Class::Name(const Media::SolidColorBrush& value) const {                                   \
        XamlNode& target = nodeOf(node, #Class "." #Name);                                          \
        target.field = value.Color();                                                               \
        changed(target);                                                                            \
    }

#define BRELO_XAML_EVENT(Class, Name, Sender, Args, Handler)                                         \
    event_token Class::Name(const Handler& handler) const {                                          \
        return addHandler<Sender, Args>(node, #Class "." #Name, compat::winrt::XamlEvent::Name, handler); \
    }                                                                                                \
    void Class::Name(const event_token& token) const noexcept { removeHandler(node, token); }
