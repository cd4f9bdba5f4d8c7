// Navigation of the help: the table of contents as a foldable tree (built
// here from the list below) and the topic named after "?" in the address
// of index.html.

// Entry number, title, page ("" for a heading without a page of its own).
var TOC = [
    ["1", "О программе", "about.html"],
    ["2", "Установка", "setup.html"],
    ["3", "Техподдержка", "support.html"],
    ["4", "Файл", "file.html"],
    ["5", "Данные", ""],
    ["5.1", "Сведения об организации", "org.html"],
    ["5.2", "Параметры расчета", "params.html"],
    ["5.3", "Дома, работы и услуги", ""],
    ["5.3.1", "Дома", "houses.html"],
    ["5.3.2", "Параметры дома", "house.html"],
    ["5.3.3", "Содержание", "maint.html"],
    ["5.3.4", "Ремонты", "repair.html"],
    ["5.3.5", "Коммун. услуги", "util.html"],
    ["6", "Расчеты", ""],
    ["6.1", "Тарифы", "tarify.html"],
    ["6.1.1", "Параметры работы", "t_par.html"],
    ["6.1.2", "Оплата труда", "t_wage.html"],
    ["6.1.3", "Материалы", "t_mat.html"],
    ["6.1.4", "Топливо и ГСМ", "t_fuel.html"],
    ["6.1.5", "Амортизация", "t_depr.html"],
    ["6.1.6", "Ремонт и ТО", "t_rep.html"],
    ["6.1.7", "Инстр. и оборуд.", "t_tool.html"],
    ["6.1.8", "Охрана труда", "t_prot.html"],
    ["6.1.9", "Прочие прямые", "t_oth.html"],
    ["6.1.10", "Внеэксп. расходы", "t_nonop.html"],
    ["6.1.11", "Прибыль отчисл.", "t_prof.html"],
    ["6.2", "Прибыль", "profit.html"],
    ["6.2.1", "Способы расчета", "p_ways.html"],
    ["6.2.2", "Прибыль отчисл.", "p_tax.html"],
    ["6.2.3", "Развитие произв.", "p_dev.html"],
    ["6.2.4", "Соц. развитие", "p_soc.html"],
    ["6.3", "Управление", "uprav.html"],
    ["6.3.1", "Оплата труда", "u_wage.html"],
    ["6.3.2", "Топливо и ГСМ", "u_fuel.html"],
    ["6.3.3", "Амортизация", "u_depr.html"],
    ["6.3.4", "Ремонт и ТО", "u_rep.html"],
    ["6.3.5", "Инстр. и оборуд.", "u_tool.html"],
    ["6.3.6", "Охрана труда", "u_prot.html"],
    ["6.3.7", "Прочие прямые", "u_oth.html"],
    ["6.3.8", "Внеэксп. расходы", "u_nonop.html"],
    ["6.3.9", "Прибыль отчисл.", "u_prof.html"],
    ["7", "Помощь", "help.html"]
];

function isParentOf(parent, child) {
    return child.indexOf(parent + ".") == 0 && child.substring(parent.length + 1).indexOf(".") < 0;
}

function icon(name) {
    var img = document.createElement("img");
    img.src = name;
    img.width = 16;
    img.height = 16;
    img.alt = "";
    return img;
}

function toggle(row) {
    var kids = row.nextSibling;
    var open = kids.style.display == "none";
    kids.style.display = open ? "block" : "none";
    row.firstChild.src = open ? "i_minus.png" : "i_plus.png";
    row.firstChild.nextSibling.src = open ? "i_open.png" : "i_book.png";
}

// Appends the entries under `parent` ("" for the top level) to `box`.
function addEntries(box, parent) {
    for (var i = 0; i < TOC.length; i++) {
        var number = TOC[i][0], title = TOC[i][1], page = TOC[i][2];
        if (parent == "" ? number.indexOf(".") >= 0 : !isParentOf(parent, number))
            continue;
        var hasKids = false;
        for (var k = 0; k < TOC.length; k++)
            if (isParentOf(number, TOC[k][0]))
                hasKids = true;
        var row = document.createElement("div");
        row.className = "row";
        row.appendChild(icon(hasKids ? "i_plus.png" : "i_none.png"));
        row.appendChild(icon(hasKids ? "i_book.png" : "i_page.png"));
        var label;
        if (page) {
            label = document.createElement("a");
            label.href = page;
            label.target = "main";
        } else {
            label = document.createElement("span");
            label.className = "head";
        }
        label.appendChild(document.createTextNode(title));
        row.appendChild(label);
        box.appendChild(row);
        if (hasKids) {
            var kids = document.createElement("div");
            kids.className = "kids";
            kids.style.display = "none";
            box.appendChild(kids);
            addEntries(kids, number);
            row.firstChild.onclick = makeToggle(row);
            row.firstChild.nextSibling.onclick = makeToggle(row);
            if (!page)
                label.onclick = makeToggle(row);
        }
    }
}

function makeToggle(row) {
    return function () {
        toggle(row);
        return false;
    };
}

function buildTree(box) {
    addEntries(box, "");
}

// The topic named after "?" in `address`, if it is a page of the contents.
function requestedTopic(address) {
    var q = address.indexOf("?");
    if (q < 0)
        return "";
    var name = address.substring(q + 1).split("#")[0];
    for (var i = 0; i < TOC.length; i++)
        if (TOC[i][2] != "" && TOC[i][2] == name)
            return name;
    return "";
}

function showRequestedTopic() {
    var topic = requestedTopic(String(window.location.href));
    if (topic)
        window.frames["main"].location.replace(topic);
}
