// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/present/widgetpresenters.h"

#include "platform/present/directpresent.h"

// Sets up both presenters once; now() asks presentsDirectly() afresh at each call, so the choice
// can change between two presents.
WidgetPresenters::WidgetPresenters(QWidget *widget)
    : m_widget(widget), m_direct(new DirectPresenter(widget)), m_painted(widget)
{
}

Presenter &WidgetPresenters::now()
{
    return presentsDirectly(m_widget) ? static_cast<Presenter &>(*m_direct) : m_painted;
}

void WidgetPresenters::waitUntilRead()
{
    m_direct->waitUntilRead();
}
