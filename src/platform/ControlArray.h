#pragma once
// quendra::ControlArray<T>: an indexed set of controls, e.g. txtFields(0) .. txtFields(76).
//   ControlArray<QLineEdit> txtFields;
//   txtFields.add(0, new QLineEdit(this));
//   txtFields[0]->setText("...");          // throws std::out_of_range for a missing index
//   for (auto [i, box] : txtFields) ...     // ascending index order
// Indices may be sparse (Label160(0), Label160(2)); lbound/ubound give the lowest and highest.
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace quendra {

template <class T>
class ControlArray {
public:
    using Map = std::map<int, T*>;

    T* add(int index, T* control)
    {
        m_items[index] = control;
        return control;
    }
    void remove(int index) { m_items.erase(index); }

    T* operator[](int index) const { return at(index); }
    T* operator()(int index) const { return at(index); }
    T* at(int index) const
    {
        auto it = m_items.find(index);
        if (it == m_items.end() || !it->second)
            throw std::out_of_range("control array element " + std::to_string(index) +
                                    " does not exist");
        return it->second;
    }
    // nullptr for a missing index.
    T* value(int index) const
    {
        auto it = m_items.find(index);
        return it == m_items.end() ? nullptr : it->second;
    }
    bool contains(int index) const { return m_items.count(index) != 0; }
    int count() const { return int(m_items.size()); }
    bool isEmpty() const { return m_items.empty(); }
    int lbound() const { return m_items.empty() ? 0 : m_items.begin()->first; }
    int ubound() const { return m_items.empty() ? -1 : m_items.rbegin()->first; }
    std::vector<int> indices() const
    {
        std::vector<int> out;
        for (const auto& [i, c] : m_items)
            out.push_back(i);
        return out;
    }

    typename Map::const_iterator begin() const { return m_items.begin(); }
    typename Map::const_iterator end() const { return m_items.end(); }

private:
    Map m_items;
};

}  // namespace quendra
