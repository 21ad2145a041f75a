#pragma once
// CItemElemPix: a picture column of a library row. Its property name is a
// ";"-separated list of yes/no properties of the entry, one per state ("None"
// for the state that has no property); the state is the last property in the
// list that is yes, and it chooses one picture of m_pixFiles. A double click
// (when the column is editable) clears the property of the current state,
// steps to the next state and sets its property.
//
// Every picture of a list cell holds two looks stacked: the normal look in
// its upper half, the look of a selected row in its lower half. All picture
// columns of the plug-in share one cache, m_sPixCache, which cuts each
// picture into its halves once per half and keeps them for the life of the
// plug-in.

#include "plugins/liblist/cbaselistitemelem.h"

#include <QMap>
#include <QMutex>
#include <QPixmap>
#include <QStringList>

#include <functional>

class CItemElemPix : public CBaseListItemElem {
public:
    // The half pictures of list cells. A picture name gets a number in the
    // order of first request (0, 1, 2, ...); its normal look is kept under
    // key 4 x number and its selected look under 4 x number + 1. Nothing is
    // removed while the plug-in runs.
    class CItemElemPixCache {
    public:
        // Where whole pictures come from; a null picture for an unknown name.
        using Loader = std::function<QPixmap(const QString& name)>;

        // The picture kit of the editor, as the plug-in's pictures are drawn.
        CItemElemPixCache();
        explicit CItemElemPixCache(Loader loader);
        ~CItemElemPixCache();
        CItemElemPixCache(const CItemElemPixCache&) = delete;
        CItemElemPixCache& operator=(const CItemElemPixCache&) = delete;

        // The normal (false) or selected (true) look of a picture, loaded and
        // cut on first request. An unknown name gives an empty picture, which
        // is cached like any other.
        QPixmap getPix(const QString& name, bool selected) const;
        // Loads a picture and cuts one half: the rows 0 to h/2 - 1 (normal)
        // or h/2 to 2(h/2) - 1 (selected) of a picture h rows high. True.
        bool goGetPix(QPixmap& out, const QString& name, bool selected) const;

        // Drops every cached half picture; the name numbers stay. The
        // plug-in calls it when it terminates: a picture may not outlive the
        // application object, which goes before the plug-in is unloaded. A
        // later request loads and cuts the picture again.
        void releasePictures();

        // What the cache holds so far.
        int fileIndex(const QString& name) const;
        QList<int> keys() const;

    private:
        Loader m_loader;
        // Guards both maps; held across loading and cutting, and not
        // recursive: nothing may ask the cache while it loads.
        mutable QMutex m_mutex;
        mutable QMap<QString, int> m_fileIndex;
        mutable QMap<int, QPixmap> m_pictures;
    };

    // The cache of the plug-in, shared by every picture column.
    static CItemElemPixCache m_sPixCache;

    // Column, row, property list (";"-separated), whether a double click
    // changes the state.
    CItemElemPix(int column, CBaseListItem& row, QString propertyList, bool editable);
    ~CItemElemPix() override;

    // Drawn as a picture.
    bool isText(int sub) const override;
    // The picture of the entry's current state in the look asked for; an
    // empty picture while the row's entry holds no valid data. A state with
    // no picture of its own shows the first picture.
    QPixmap getPixmap(bool selected) override;
    // False when the column is not editable; otherwise steps the state (see
    // above) and answers true.
    bool doubleClicked(CListWidgeItem& row, CListWidge& list, QRect& rect, IMemAPI* memApi,
                       const QPoint& globalPos) override;
    using CBaseListItemElem::getMemVal;
    using CBaseListItemElem::setMemVal;
    using CBaseListItemElem::getPixmap;
    // Works the state out from the entry again.
    virtual void getMemVal();
    // The look of one picture from the cache. True.
    virtual bool getPixmap(QPixmap& out, const QString& name, bool selected) const;

    // Writes the property of the current state (1 or 0); nothing for state 0,
    // a "None" state or a state beyond the list.
    void setMemVal(bool on);
    // State 2 (read-only) as last worked out.
    bool isReadOnly() const;
    // State 1 (protected), worked out again first.
    bool isProtected();
    void setPixFiles(QStringList files);
    QStringList getPixFiles() const { return m_pixFiles; }

    int state() const { return m_state; }

protected:
    // The property list, empty entries dropped.
    QStringList properties() const;
    // The picture name of a state; the first picture for a state without one,
    // a null text when there are no pictures.
    QString pixFileOf(int state) const;

    // The current state: an index into the property list and m_pixFiles.
    mutable int m_state = 0;
    QStringList m_pixFiles;
    QPixmap m_lastPixmap;
    bool m_editable;
};
