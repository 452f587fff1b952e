-- Reading command URLs: quotes, path, items, percent-decoding, numbers.

local t = require("harness")
local Url = require("Url")

t.test("command URLs are split into path and decoded items", function()
	local cases = {
		{
			url = "lightroom://com.plugin.velora/aspectRatio?w=8.5&h=11",
			path = "aspectRatio",
			items = { { name = "w", value = "8.5" }, { name = "h", value = "11" } },
		},
		-- Lightroom may hand the URL over in quotes.
		{
			url = '"lightroom://com.plugin.velora/remove?heal"',
			path = "remove",
			items = { { name = "heal" } },
		},
		{ url = "  'lightroom://com.plugin.velora/developPresets'  ", path = "developPresets", items = {} },
		{ url = "lightroom://com.plugin.velora/developPresets?", path = "developPresets", items = {} },
		-- Names and values holding & = + % and blanks arrive percent-encoded; a "+" is a plus.
		{
			url = "lightroom://com.plugin.velora/developPresets?Portraits%20%26%20Skin=B%26W%20%3D%20Mono+%2B%2050%25",
			path = "developPresets",
			items = { { name = "Portraits & Skin", value = "B&W = Mono++ 50%" } },
		},
		-- UTF-8 bytes pass through decoding unchanged.
		{
			url = "lightroom://com.plugin.velora/developPresets?Caf%C3%A9=%E6%97%A5%E6%9C%AC%20%F0%9F%93%B7",
			path = "developPresets",
			items = { { name = "Café", value = "日本 📷" } },
		},
		-- An item without "=" has no value; "x=" has an empty one; empty parts are skipped.
		{
			url = "lightroom://com.plugin.velora/edit?aiDenoise&x=&&y=1=2",
			path = "edit",
			items = { { name = "aiDenoise" }, { name = "x", value = "" }, { name = "y", value = "1=2" } },
		},
		-- A "%" without two hex digits stays as it is.
		{
			url = "lightroom://com.plugin.velora/developPresets?A%2=100%",
			path = "developPresets",
			items = { { name = "A%2", value = "100%" } },
		},
		{ url = "lightroom://COM.Plugin.Velora//transform/?uprightAuto#frag", path = "transform",
			items = { { name = "uprightAuto" } } },
		{ url = "/maskSlider?name=Exposure", path = "maskSlider", items = { { name = "name", value = "Exposure" } } },
	}
	for _, case in ipairs(cases) do
		local command, reason = Url.parseCommand(case.url)
		t.truthy(command, case.url .. ": " .. tostring(reason))
		t.eq(command.path, case.path, case.url)
		t.same(command.items, case.items, case.url)
	end
end)

t.test("a URL for another plug-in is refused", function()
	local command, reason = Url.parseCommand("lightroom://com.other.plugin/aspectRatio?w=1&h=1")
	t.eq(command, nil)
	t.truthy(string.find(reason, "com.other.plugin", 1, true))
end)

t.test("encoding keeps only unreserved characters and decodes back", function()
	local names = { "Soft Light", "a&b=c+d%e#f?g/h", "Kodak's \"Gold\"", "$(id) `id`; rm\n", "Café 日本 📷", "-._~" }
	for _, name in ipairs(names) do
		local encoded = Url.encode(name)
		t.truthy(string.find(encoded, "^[A-Za-z0-9%-._~%%]*$"), encoded)
		t.eq(Url.decode(encoded), name)
	end
	t.eq(Url.encode("Soft Light"), "Soft%20Light")
	t.eq(Url.encode("é"), "%C3%A9")
end)

t.test("numbers are read strictly", function()
	local cases = {
		{ "10.0", 10 }, { "0.1", 0.1 }, { "8.5", 8.5 }, { "-2", -2 }, { "+3", 3 }, { "1e2", 100 }, { ".5", 0.5 },
		{ "", nil }, { ".", nil }, { "nan", nil }, { "inf", nil }, { "0x10", nil }, { " 5", nil }, { "5 ", nil },
		{ "1e999", nil }, { "1,5", nil },
	}
	for _, case in ipairs(cases) do
		t.eq(Url.number(case[1]), case[2], case[1])
	end
	t.eq(Url.number(nil), nil)
end)
