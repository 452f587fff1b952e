-- The 22 basic commands: aspect ratios, Upright modes, the Remove tools and AI Denoise.

local t = require("harness")

local function world(module)
	local result = t.library()
	result.module = module
	return result
end

local function crop(photo, aspect)
	return { kind = "crop", photo = photo, aspect = aspect }
end

local function upright(photo, value)
	return { kind = "setting", photo = photo, key = "PerspectiveUpright", value = value, history = "Velora: Upright" }
end

local function removeTool(spotType)
	return {
		{ kind = "tool", tool = "dust", spotType = spotType },
		{ kind = "removePreference", key = "newSpotType", value = spotType },
	}
end

local switch = { kind = "module", module = "develop" }

local function concat(...)
	local result = {}
	for _, list in ipairs({ ... }) do
		for _, item in ipairs(list) do
			result[#result + 1] = item
		end
	end
	return result
end

-- Every basic command URL Velora sends, with what it does in each module.
local basicCommands = {
	{ "aspectRatio?w=1&h=1", library = { crop("a", { w = 1, h = 1 }), crop("b", { w = 1, h = 1 }) },
		develop = { crop("a", { w = 1, h = 1 }) } },
	{ "aspectRatio?w=2&h=3", develop = { crop("a", { w = 2, h = 3 }) } },
	{ "aspectRatio?w=3&h=4", develop = { crop("a", { w = 3, h = 4 }) } },
	{ "aspectRatio?w=4&h=5", develop = { crop("a", { w = 4, h = 5 }) } },
	{ "aspectRatio?w=5&h=7", develop = { crop("a", { w = 5, h = 7 }) } },
	{ "aspectRatio?w=8.5&h=11", library = { crop("a", { w = 8.5, h = 11 }), crop("b", { w = 8.5, h = 11 }) },
		develop = { crop("a", { w = 8.5, h = 11 }) } },
	{ "aspectRatio?w=16&h=9", develop = { crop("a", { w = 16, h = 9 }) } },
	{ "aspectRatio?asshot", library = { crop("a", "asshot"), crop("b", "asshot") }, develop = { crop("a", "asshot") } },
	{ "transform?uprightAuto", develop = { { kind = "control", param = "PerspectiveUpright", value = 1 } },
		library = { upright("a", 1), upright("b", 1), { kind = "write", name = "Velora: Upright" } } },
	{ "transform?uprightGuided", develop = {
		{ kind = "control", param = "PerspectiveUpright", value = 5 },
		{ kind = "tool", tool = "upright" },
	} },
	{ "transform?uprightFull", develop = { { kind = "control", param = "PerspectiveUpright", value = 2 } } },
	{ "transform?uprightLevel", develop = { { kind = "control", param = "PerspectiveUpright", value = 3 } } },
	{ "transform?uprightOff", develop = { { kind = "control", param = "PerspectiveUpright", value = 0 } },
		library = { upright("a", 0), upright("b", 0), { kind = "write", name = "Velora: Upright" } } },
	{ "transform?uprightVertical", develop = { { kind = "control", param = "PerspectiveUpright", value = 4 } } },
	{ "remove?remove", develop = removeTool("heal_patchmatch"),
		library = concat({ switch }, removeTool("heal_patchmatch")) },
	{ "remove?heal", develop = removeTool("heal"), library = concat({ switch }, removeTool("heal")) },
	{ "remove?clone", develop = removeTool("clone") },
	{ "remove?detectObjects", develop = { { kind = "removePreference", key = "detectObjects", value = true } },
		library = {} },
	{ "remove?useAI", develop = { { kind = "removePreference", key = "useGenerativeAI", value = true } },
		library = {} },
	{ "remove?aiNextVariation", develop = { { kind = "variation", step = 1 } }, library = {} },
	{ "remove?aiPreviousVariation", develop = { { kind = "variation", step = -1 } } },
	{ "edit?aiDenoise", develop = { { kind = "enhance", param = "denoise", value = true } },
		library = { switch, { kind = "enhance", param = "denoise", value = true } } },
}

t.test("every basic command has its effect", function()
	t.eq(#basicCommands, 22)
	for _, case in ipairs(basicCommands) do
		for _, module in ipairs({ "develop", "library" }) do
			local expected = case[module]
			if expected then
				local fake, handler = t.plugin(world(module))
				t.send(fake, handler, t.url .. case[1])
				t.same(fake.changes, expected, case[1] .. " in " .. module)
			end
		end
	end
end)

t.test("the Remove options toggle back and forth", function()
	local fake, handler = t.plugin(world("develop"))
	t.send(fake, handler, t.url .. "remove?useAI", t.url .. "remove?useAI", t.url .. "remove?detectObjects")
	t.eq(fake.removePreferences.useGenerativeAI, false)
	t.eq(fake.removePreferences.detectObjects, true)
end)

t.test("basic commands with bad items are ignored", function()
	local urls = {
		"aspectRatio?w=0&h=1",
		"aspectRatio?w=2",
		"aspectRatio?w=two&h=3",
		"aspectRatio?asshot=1",
		"aspectRatio",
		"transform?uprightSideways",
		"transform?uprightAuto&uprightOff",
		"transform?uprightAuto=1",
		"remove?erase",
		"remove",
		"edit?denoise",
		"crop?w=1&h=1",
	}
	for _, url in ipairs(urls) do
		local fake, handler = t.plugin(world("develop"))
		t.send(fake, handler, t.url .. url)
		t.eq(#fake.changes, 0, url)
		t.truthy(fake:logged("ignored") or fake:logged("unknown command"), url)
	end
end)

t.test("basic commands do nothing, with a log line, where Lightroom lacks their call", function()
	local cases = {
		{ url = "aspectRatio?w=1&h=1", absent = { "LrPhoto.quickDevelopCropAspect" } },
		{ url = "transform?uprightAuto", absent = { "LrDevelopController.setValue" } },
		{ url = "transform?uprightAuto", module = "library", absent = { "LrPhoto.applyDevelopSettings" } },
		{ url = "remove?heal", absent = { "LrDevelopController.goToRemove", "LrDevelopController.selectTool" },
			log = "Lightroom lacks LrDevelopController.selectTool" },
		{ url = "remove?useAI", absent = { "LrDevelopController.setRemovePanelPreferences" } },
		{ url = "remove?detectObjects", absent = { "LrDevelopController.getRemovePanelPreferences" } },
		{ url = "remove?aiNextVariation", absent = { "LrDevelopController.gotoNextVariation" } },
		{ url = "remove?aiPreviousVariation", absent = { "LrDevelopController.gotoPreviousVariation" } },
		{ url = "edit?aiDenoise", absent = { "LrDevelopController.setEnhance", "LrDevelopController.toggleEnhance" },
			log = "Lightroom lacks LrDevelopController.toggleEnhance" },
	}
	for _, case in ipairs(cases) do
		local fake = world(case.module or "develop")
		for _, name in ipairs(case.absent) do
			fake.absent[name] = true
		end
		local handler
		fake, handler = t.plugin(fake)
		t.send(fake, handler, t.url .. case.url)
		t.eq(#fake.changes, 0, case.url)
		t.truthy(fake:logged(case.log or ("Lightroom lacks " .. case.absent[1])), case.url)
	end
end)

t.test("older Lightroom versions get the Remove tool and AI Denoise through the calls they have", function()
	local fake = world("develop")
	fake.absent["LrDevelopController.goToRemove"] = true
	fake.absent["LrDevelopController.setRemovePanelPreferences"] = true
	fake.absent["LrDevelopController.setEnhance"] = true
	local handler
	fake, handler = t.plugin(fake)
	t.send(fake, handler, t.url .. "remove?clone", t.url .. "edit?aiDenoise")
	t.same(fake.changes, {
		{ kind = "tool", tool = "dust" },
		{ kind = "enhance", param = "denoise", value = true },
	})
end)

t.test("AI Denoise is only turned on, never off, where Lightroom can set it", function()
	for _, had in ipairs({ false, true }) do
		local fake = world("develop")
		fake.photos.a.enhance.denoise = had
		local handler
		fake, handler = t.plugin(fake)
		t.send(fake, handler, t.url .. "edit?aiDenoise", t.url .. "edit?aiDenoise")
		t.eq(fake.photos.a.enhance.denoise, true, "had Denoise: " .. tostring(had))
		t.eq(fake:logged("toggled"), false)
	end
end)

-- Before 15.3 Lightroom can only flip Denoise and cannot say whether it is on: each press flips
-- it, and the log says so (docs/plugin.md tells the user).
t.test("AI Denoise where Lightroom can only toggle it flips it and logs that", function()
	local fake = world("develop")
	fake.absent["LrDevelopController.setEnhance"] = true
	local handler
	fake, handler = t.plugin(fake)
	t.send(fake, handler, t.url .. "edit?aiDenoise")
	t.eq(fake.photos.a.enhance.denoise, true)
	t.truthy(fake:logged("edit aiDenoise: toggled"))
end)

t.test("a Remove panel change Lightroom refuses is logged and changes nothing", function()
	local cases = {
		{ url = "remove?useAI", log = "remove useAI: Lightroom did not take useGenerativeAI = true" },
		{ url = "remove?detectObjects", log = "remove detectObjects: Lightroom did not take detectObjects = true" },
		{ url = "remove?clone", log = "remove clone: Lightroom did not take newSpotType = clone" },
	}
	for _, case in ipairs(cases) do
		local fake = world("develop")
		fake.refuseRemovePreferences = true
		local handler
		fake, handler = t.plugin(fake)
		t.send(fake, handler, t.url .. case.url)
		t.eq(#fake:changesOf("removePreference"), 0, case.url)
		t.truthy(fake:logged(case.log), case.url)
		t.eq(fake.log[#fake.log].level, "warn", case.url)
	end
	-- Taken changes log nothing.
	local fake, handler = t.plugin(world("develop"))
	t.send(fake, handler, t.url .. "remove?useAI", t.url .. "remove?clone")
	t.eq(#fake.log, 0)
end)

t.test("Remove options and variations need the Develop module and do not switch to it", function()
	for _, item in ipairs({ "detectObjects", "useAI", "aiNextVariation", "aiPreviousVariation" }) do
		local fake, handler = t.plugin(world("library"))
		t.send(fake, handler, t.url .. "remove?" .. item)
		t.eq(fake.module, "library", item)
		t.truthy(fake:logged("only in the Develop module"), item)
	end
end)

t.test("aspect ratio and Upright change nothing with no photo selected", function()
	for _, url in ipairs({ "aspectRatio?w=1&h=1", "transform?uprightAuto" }) do
		local fake = world("library")
		fake:select()
		local handler
		fake, handler = t.plugin(fake)
		t.send(fake, handler, t.url .. url)
		t.eq(#fake.changes, 0, url)
		t.truthy(fake:logged("no photo to change"), url)
	end
end)

t.test("the Remove tool and AI Denoise wait for the switch to Develop, and give up on one that never ends", function()
	local fake = world("library")
	fake.switchDelay = 10
	local handler
	fake, handler = t.plugin(fake)
	t.send(fake, handler, t.url .. "remove?clone")
	t.eq(fake.tool, "dust")
	fake = world("library")
	fake.switchDelay = 1000
	fake, handler = t.plugin(fake)
	t.send(fake, handler, t.url .. "edit?aiDenoise")
	t.same(fake.changes, { switch })
	t.truthy(fake:logged("edit aiDenoise: only in the Develop module"))
end)
