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

-- Long URLs: the handler runs on Lightroom's main thread, so nothing may take long to read. -------

-- `before`, then `fill` repeated, then `after`: `length` bytes, or up to #fill - 1 fewer.
local function padded(before, fill, after, length)
	local count = math.floor((length - #before - #after) / #fill)
	return before .. string.rep(fill, count) .. after
end

-- The inputs that once took seconds each: a pattern that backtracks over them is quadratic.
t.test("a URL over the length limit is refused unread, with one log line", function()
	local cases = {
		{ name = "40000 slashes", url = t.url .. string.rep("/", 40000) .. "aspectRatio?w=1&h=1" },
		{ name = "40000 blanks", url = t.url .. "aspectRatio?w=1&h=1" .. string.rep(" ", 40000) },
		{ name = "an amount of 20000 digits and x",
			url = t.url .. "developSetting?name=Exposure&amount=" .. string.rep("0", 20000) .. "x&direction=forward" },
		{ name = "one byte over", url = padded(t.url .. "aspectRatio?w=1&h=1&", "x", "", Url.maxLength + 1) },
	}
	for _, case in ipairs(cases) do
		local command, reason = Url.parseCommand(case.url)
		t.eq(command, nil, case.name)
		t.truthy(string.find(reason, "URL of " .. #case.url .. " bytes refused", 1, true), case.name)
		local world, handler = t.plugin(t.library())
		t.send(world, handler, case.url)
		t.eq(world.tasksStarted, 0, case.name .. ": nothing queued")
		t.eq(#world.log, 1, case.name .. ": one log line")
		t.truthy(#world.log[1].message < 200, case.name .. ": the line does not hold the URL")
	end
	t.eq(Url.number(string.rep("0", 20000) .. "x"), nil)
	t.eq(select(2, Url.parseCommand(nil)), "URL is a nil")
end)

t.test("URLs just under the limit are read in full", function()
	local limit = Url.maxLength
	local cases = {
		{ name = "leading slashes", url = padded(t.url, "/", "aspectRatio?w=2&h=3", limit),
			path = "aspectRatio", items = { { name = "w", value = "2" }, { name = "h", value = "3" } } },
		{ name = "trailing slashes", url = padded(t.url .. "transform", "/", "?uprightAuto", limit),
			path = "transform", items = { { name = "uprightAuto" } } },
		{ name = "blanks around", url = padded("", " ", t.url .. "remove?heal", limit - 1) .. "\t",
			path = "remove", items = { { name = "heal" } } },
		{ name = "blanks inside quotes", url = padded("\"" .. t.url .. "edit?aiDenoise\"", " \n", "", limit),
			path = "edit", items = { { name = "aiDenoise" } } },
		{ name = "percent-escapes", url = padded(t.url .. "developPresets?F=", "%41", "%4", limit),
			path = "developPresets", items = { { name = "F", value = string.rep("A", 2714) .. "%4" } } },
		{ name = "escaped slashes in the path", url = padded(t.url, "%2F", "maskSlider/?", limit),
			path = "maskSlider", items = {} },
	}
	for _, case in ipairs(cases) do
		t.truthy(#case.url >= limit - 2 and #case.url <= limit, case.name .. ": " .. #case.url .. " bytes")
		local command, reason = Url.parseCommand(case.url)
		t.truthy(command, case.name .. ": " .. tostring(reason))
		t.eq(command.path, case.path, case.name)
		t.same(command.items, case.items, case.name)
	end
end)

t.test("numbers of up to 32 characters are read, longer ones refused", function()
	t.eq(Url.maxNumberLength, 32)
	local cases = {
		{ "0.100000000000000000000000000000", 0.1 },
		{ "-0000000000000000000000000000002", -2 },
		{ "1.5e+000000000000000000000000001", 15 },
		{ "00000000000000000000000000000010", 10 },
		{ "0.1000000000000000000000000000000", nil },
		{ "000000000000000000000000000000010", nil },
		{ "0.10000000000000000000000000000x", nil },
		{ "1e+0000000000000000000000000000-", nil },
		{ "--1", nil }, { "1e", nil }, { "1e+", nil }, { "1.e3", 1000 }, { "1.", 1 },
	}
	for _, case in ipairs(cases) do
		t.eq(Url.number(case[1]), case[2], case[1])
	end
	-- And through a command: a 32-character amount moves the slider.
	local world, handler = t.plugin(t.library())
	local amount = "0.250000000000000000000000000000"
	t.send(world, handler, t.url .. "developSetting?name=Exposure&amount=" .. amount .. "&direction=forward")
	t.eq(world:setting("a", "Exposure2012"), 0.25)
end)

t.test("text from a URL is logged quoted, on one line, and cut at 200 bytes", function()
	t.eq(Url.quote("heal"), '"heal"')
	t.eq(Url.quote(nil), "nil")
	t.eq(Url.quote("a\nb\tc\"d\\e\0f"), '"a\\nb\\009c\\"d\\\\e\\000f"')
	t.eq(Url.quote(string.rep("x", 200)), '"' .. string.rep("x", 200) .. '"')
	t.eq(Url.quote(string.rep("x", 201)), '"' .. string.rep("x", 200) .. '"... (201 bytes)')
	local world, handler = t.plugin(t.library())
	t.send(world, handler, t.url .. "remove?" .. string.rep("y", 1000) .. "%0Afake%20line",
		t.url .. "x%0A" .. string.rep("z", 300))
	t.eq(#world.log, 2)
	t.eq(world.log[1].message, 'remove ignored: unknown item "' .. string.rep("y", 200) .. '"... (1010 bytes)')
	t.eq(world.log[2].message, 'unknown command "x\\n' .. string.rep("z", 198) .. '"... (302 bytes)')
end)
